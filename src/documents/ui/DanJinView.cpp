/*
 * Sets up the purchase receipt editor and runs the quick purchase dialog, which books one purchase
 * of a product that was just saved. The view only configures the shared document editor with the
 * purchase kind, its behaviour and its captions. The dialog expects its product texts to be set
 * before DoModal, which copies them to the labels, makes a number and prefills the fields. While
 * the user types, price and total are kept in step. OK hands the typed texts to
 * doc::postQuickPurchase, and leaving without a purchase still creates the product's stock rows.
 * Two switches are kept as rows of table tishi.
 */
#include "documents/ui/DanJinView.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "data/Money.h"
#include "data/schema/TableDef.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/ui/EditorParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using docedit::kSupplierPicker;

namespace {
// Switches of table tishi: fill from the last purchase; do not offer the dialog again.
const QString kTishiLast = QStringLiteral("上次进货记录");
// Both texts are stored in the lei column and matched there, so changing one would orphan the
// switches users have already saved.
const QString kTishiQuick = QStringLiteral("快速进货");
}

CDanJinView::CDanJinView(QWidget* parent) : CDocumentEditor(doc::purchaseReceipt(), doc::purchaseBehaviour(), parent)
{
    setObjectName(QStringLiteral("CDanJinView"));
    setLabels(QStringLiteral("供货单位:"), QStringLiteral("收货仓库:"), lineHint(QStringLiteral("进货")));
    setAmountCaptions(QStringLiteral("应付金额:"), QStringLiteral("已付金额:"));
    m_partnerPicker = kSupplierPicker;
    addOrderButton(QStringLiteral("进货订单"), QStringLiteral("选择进货订单"));
}

// ------------------------------------------------------------------ quick purchase

CKuaisuJinhuoDlg::CKuaisuJinhuoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("快速进货"));
    // The product just saved, in blue.
    auto* product = new QGroupBox(QStringLiteral("商品基本信息"), this);
    auto* facts = new QFormLayout(product);
    // The loop runs over the addresses of the members, so each new label is stored in its own
    // field and the rows below can use it.
    for (QLabel** l : {&m_name, &m_code, &m_category, &m_auxCategory, &m_origin, &m_warehouse}) {
        *l = new QLabel(product);
        (*l)->setStyleSheet(QStringLiteral("QLabel{color:blue}"));
    }
    facts->addRow(QStringLiteral("商品名称:"), m_name);
    facts->addRow(QStringLiteral("商品编码:"), m_code);
    facts->addRow(QStringLiteral("类别:"), m_category);
    facts->addRow(QStringLiteral("辅助类别:"), m_auxCategory);
    facts->addRow(QStringLiteral("产地:"), m_origin);
    facts->addRow(QStringLiteral("所属仓库:"), m_warehouse);

    auto edit = [this](const QString& name, const QString& text, int maxLength) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        return e;
    };
    // The length limit comes from the schema's width for the number column, so a longer number
    // cannot be typed and a changed column width is followed here.
    m_number = edit(QStringLiteral("number"), QString(), schema::storeTextWidth(QStringLiteral("liushui"), QStringLiteral("bianhao")));
    m_supplier = edit(QStringLiteral("supplier"), QString(), 60);
    m_quantity = edit(QStringLiteral("quantity"), QStringLiteral("1"), 32);
    m_price = edit(QStringLiteral("price"), QStringLiteral("0"), 32);
    m_total = edit(QStringLiteral("total"), QStringLiteral("0"), 32);
    // Figures only, to the decimals their columns keep.
    m_quantity->setValidator(new NumberTextValidator(money::kQuantityDecimals, m_quantity));
    m_price->setValidator(new NumberTextValidator(money::kPriceDecimals, m_price));
    m_total->setValidator(new NumberTextValidator(money::kAmountDecimals, m_total));
    m_query = new QPushButton(QStringLiteral("查询"), this);
    m_autoLast = new QCheckBox(QStringLiteral("自动获得上次数据"), this);
    m_noMore = new QCheckBox(QStringLiteral("以后不再显示"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* supplier = new QHBoxLayout;
    supplier->addWidget(m_supplier, 1);
    supplier->addWidget(m_query);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编    号:"), m_number);
    form->addRow(QStringLiteral("供货单位:"), supplier);
    form->addRow(QStringLiteral("进货数量:"), m_quantity);
    form->addRow(QStringLiteral("进货单价:"), m_price);
    form->addRow(QStringLiteral("合计金额:"), m_total);
    auto* v = new QVBoxLayout(this);
    v->addWidget(product);
    v->addLayout(form);
    v->addWidget(m_autoLast);
    v->addWidget(m_noMore);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &CKuaisuJinhuoDlg::OnOK);
    connect(m_query, &QPushButton::clicked, this, &CKuaisuJinhuoDlg::OnQuery);
    // textEdited fires for the user's typing but not for setText. With textChanged, the price
    // written by recompute would start a further recompute of the total the user is still typing,
    // and the prefilled figures would be recomputed as well.
    connect(m_quantity, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnQuantityChange);
    connect(m_price, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnPriceChange);
    connect(m_total, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnTotalChange);
    // clicked is not emitted by setChecked, so showing the saved state in initDialog does not
    // write to tishi again.
    connect(m_autoLast, &QCheckBox::clicked, this, &CKuaisuJinhuoDlg::OnLoadLastPurchase);
    connect(m_noMore, &QCheckBox::clicked, this, &CKuaisuJinhuoDlg::OnNoMorePrompt);
}

void CKuaisuJinhuoDlg::initDialog()
{
    m_name->setText(m_strProductName);
    m_code->setText(m_strCode);
    m_category->setText(m_strCategory);
    m_auxCategory->setText(m_strAuxCategory);
    m_origin->setText(m_strOrigin);
    m_warehouse->setText(m_strWarehouse);
    // The switch is the mere presence of a row with this lei; its other columns are not read.
    m_autoLast->setChecked(m_conn.Scalar(Sql("SELECT count(*) FROM dian.tishi WHERE lei=:lei AND userid=:userid")
                                             .bind("lei", kTishiLast)).toLongLong() > 0);
    m_number->setText(doc::quickPurchaseNumber(m_conn));
    // The supplier is prefilled in either case; the switch decides only whether quantity, price
    // and total come along.
    loadLastPurchase(m_autoLast->isChecked());
    // The number is made for the user; the keyboard starts on what he enters.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

// A user without the right is turned away through OnCancel and not by a bare return, so the
// product gets its empty stock rows in that case too.
int CKuaisuJinhuoDlg::DoModal()
{
    initDialog();
    if (!rights::allowed(doc::purchaseReceipt().rightName(), 1)) {
        prompt::warning(rights::kRefusal);
        OnCancel();
        return QDialog::Rejected;
    }
    return exec();
}

// Takes the newest line by djjtid, so after a receipt of several lines the figures are those of
// its last line alone. With no earlier receipt the fields keep what they hold, and a supplier
// whose name is not found leaves that field unchanged.
void CKuaisuJinhuoDlg::loadLastPurchase(bool amounts)
{
    const CRecordset last = m_conn.GetRecordSet(
        Sql("SELECT dwid, shu, jia, jine FROM dian.djjintui WHERE lei=:lei AND userid=:userid ORDER BY djjtid DESC LIMIT 1")
            .bind("lei", doc::purchaseReceipt().name));
    if (last.IsEOF())
        return;
    const QString name = m_conn.Scalar(Sql("SELECT danwei FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", last.toInt("dwid"))).toString();
    if (!name.isEmpty())
        m_supplier->setText(name);
    if (amounts) {
        m_quantity->setText(doc::numberText(last.toDouble("shu")));
        m_price->setText(doc::numberText(last.toDouble("jia")));
        m_total->setText(doc::storedAmount(last.toDouble("jine")));
    }
}

void CKuaisuJinhuoDlg::OnQuantityChange() { recompute(doc::LineCell::Quantity); }
void CKuaisuJinhuoDlg::OnPriceChange() { recompute(doc::LineCell::Price); }
void CKuaisuJinhuoDlg::OnTotalChange() { recompute(doc::LineCell::Amount); }

// Rewrites one field and never the one being typed in: a typed total changes the price, while a
// typed quantity or price changes the total. When recomputeLine refuses, the price 0 set here
// reaches the screen only if the total was edited.
void CKuaisuJinhuoDlg::recompute(doc::LineCell edited)
{
    // The grid's line arithmetic; a total without a quantity gives the price 0.
    doc::LineNumbers n{m_quantity->text(), m_price->text(), m_total->text()};
    if (!doc::recomputeLine(edited, &n))
        n.price = QStringLiteral("0");
    if (edited == doc::LineCell::Amount)
        m_price->setText(n.price);
    else
        m_total->setText(n.amount);
}

// With "A B" in the field the picker searches for "A B" and the field turns to "A%B"; asking again
// turns that back into "A B" for the search. If the pick is cancelled, the field keeps the % form.
void CKuaisuJinhuoDlg::OnQuery()
{
    CXuanzeDlg dlg(this);
    dlg.m_strKind = kSupplierPicker.kind;
    // The field shows % for a blank; the picker reads blanks as "anything between".
    dlg.m_strSearch = QString(m_supplier->text()).replace(QLatin1Char('%'), QLatin1Char(' '));
    m_supplier->setText(m_supplier->text().replace(QLatin1Char(' '), QLatin1Char('%')));
    if (dlg.DoModal() != QDialog::Accepted || dlg.m_strId.isEmpty())
        return;
    // The name is read again by the picked id, and an empty result leaves the typed text in place.
    const QString name =
        m_conn.Scalar(Sql("SELECT danwei FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", dlg.m_strId.toLongLong())).toString();
    if (!name.isEmpty()) {
        m_supplier->setText(name);
        m_supplier->setFocus();
    }
}

// Acts at the click, without waiting for OK. Ticking saves the switch and overwrites supplier and
// figures from the last purchase; ON CONFLICT DO NOTHING lets a row that already exists pass.
// Unticking deletes the row and returns the fields to the constructor's starting values: no
// supplier, quantity 1, price and total 0.
void CKuaisuJinhuoDlg::OnLoadLastPurchase()
{
    const Sql del = Sql("DELETE FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kTishiLast);
    if (m_autoLast->isChecked()) {
        m_conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0) ON CONFLICT DO NOTHING")
                              .bind("lei", kTishiLast));
        loadLastPurchase(true);
    } else {
        m_conn.ExecuteSQL(del);
        m_supplier->clear();
        m_quantity->setText(QStringLiteral("1"));
        m_price->setText(QStringLiteral("0"));
        m_total->setText(QStringLiteral("0"));
    }
}

// Also saved at the click, so the choice holds even when the dialog is then cancelled.
void CKuaisuJinhuoDlg::OnNoMorePrompt()
{
    if (m_noMore->isChecked())
        m_conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0) ON CONFLICT DO NOTHING")
                              .bind("lei", kTishiQuick));
    else
        m_conn.ExecuteSQL(Sql("DELETE FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kTishiQuick));
}

// The figures go over as typed text, and the warehouse comes from the product because the dialog
// has no field for it. On a refusal, field names the input at fault and the focus moves there;
// with any other value the focus stays where it was. The dialog is accepted only once the purchase
// is posted.
void CKuaisuJinhuoDlg::OnOK()
{
    doc::QuickPurchase q;
    q.spid = m_strSpid.toLongLong();
    q.number = m_number->text();
    q.supplier = m_supplier->text();
    q.warehouse = m_strWarehouse;
    q.quantity = m_quantity->text();
    q.price = m_price->text();
    q.total = m_total->text();
    doc::Field field = doc::Field::None;
    if (!doc::postQuickPurchase(q, &field)) {
        if (field == doc::Field::Number) m_number->setFocus();
        if (field == doc::Field::Partner) m_supplier->setFocus();
        if (field == doc::Field::Lines) m_quantity->setFocus();
        return;  // the dialog stays open with what was typed
    }
    accept();
}

// Adds the stock rows before closing. A posted purchase leaves through accept() and does not pass
// here.
void CKuaisuJinhuoDlg::OnCancel()
{
    // The product still gets its (empty) stock rows.
    doc::addEmptyStock(m_conn, m_strSpid.toLongLong(), m_strWarehouse);
    QDialog::reject();
}
