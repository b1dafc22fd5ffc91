#include "documents/ui/DanJinView.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "documents/kinds/PurchaseReceipt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
doc::PurchaseReceipt& behaviour()
{
    static doc::PurchaseReceipt b;  // stateless
    return b;
}
}

CDanJinView::CDanJinView(QWidget* parent) : CDocumentEditor(doc::purchaseReceipt(), behaviour(), parent)
{
    setObjectName(QStringLiteral("CDanJinView"));
    setLabels(QStringLiteral("供货单位:"), QStringLiteral("收货仓库:"),
              QStringLiteral("***小提示,选中列表数据,对进货数量,单价进行修改,并可按\"Delete\"键删除"));
    m_btnOrder->show();
}

// ------------------------------------------------------------------ quick purchase

CKuaisuJinhuoDlg::CKuaisuJinhuoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("快速进货"));
    m_info = new QLabel(this);
    m_info->setStyleSheet(QStringLiteral("QLabel{color:blue}"));
    auto edit = [this](const QString& t) {
        auto* e = new QLineEdit(t, this);
        return e;
    };
    m_number = edit(QString());
    m_number->setMaxLength(60);
    m_supplier = edit(QString());
    m_supplier->setMaxLength(60);
    m_quantity = edit(QStringLiteral("1"));
    m_price = edit(QStringLiteral("0"));
    m_total = edit(QStringLiteral("0"));
    m_autoLast = new QCheckBox(QStringLiteral("自动获得上次数据"), this);
    m_noMore = new QCheckBox(QStringLiteral("以后不再显示"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编    号:"), m_number);
    form->addRow(QStringLiteral("供货单位:"), m_supplier);
    form->addRow(QStringLiteral("进货数量:"), m_quantity);
    form->addRow(QStringLiteral("进货单价:"), m_price);
    form->addRow(QStringLiteral("合计金额:"), m_total);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_info);
    v->addLayout(form);
    v->addWidget(m_autoLast);
    v->addWidget(m_noMore);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &CKuaisuJinhuoDlg::OnOK);
    connect(m_quantity, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnQuantityChange);
    connect(m_price, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnPriceChange);
    connect(m_total, &QLineEdit::textEdited, this, &CKuaisuJinhuoDlg::OnTotalChange);
    connect(m_autoLast, &QCheckBox::clicked, this, &CKuaisuJinhuoDlg::OnLoadLastPurchase);
    connect(m_noMore, &QCheckBox::clicked, this, &CKuaisuJinhuoDlg::OnNoMorePrompt);
}

void CKuaisuJinhuoDlg::initDialog()
{
    m_info->setText(QStringLiteral("商品名称:%1  商品编码:%2\n类别:%3  辅助类别:%4\n产地:%5  所属仓库:%6")
                        .arg(m_strProductName, m_strCode, m_strCategory, m_strAuxCategory, m_strOrigin, m_strWarehouse));
    m_autoLast->setChecked(m_conn.Scalar(Sql("SELECT count(*) FROM dian.tishi WHERE lei=:lei AND userid=:userid")
                                             .bind("lei", QStringLiteral("上次进货记录"))).toLongLong() > 0);
    m_number->setText(doc::quickPurchaseNumber(m_conn));
    loadLastPurchase(m_autoLast->isChecked());
}

int CKuaisuJinhuoDlg::DoModal()
{
    initDialog();
    if (!rights::allowed(doc::purchaseReceipt().rightName(), 1)) {
        prompt::info(rights::kRefusal);
        OnCancel();
        return QDialog::Rejected;
    }
    return exec();
}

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
        m_quantity->setText(doc::priceText(last.toDouble("shu")));
        m_price->setText(doc::priceText(last.toDouble("jia")));
        m_total->setText(money::fmt(last.toDouble("jine")));
    }
}

void CKuaisuJinhuoDlg::OnQuantityChange()
{
    m_total->setText(money::fmt(money::round2(money::parse(m_price->text()) * money::parse(m_quantity->text()))));
}
void CKuaisuJinhuoDlg::OnPriceChange() { OnQuantityChange(); }
void CKuaisuJinhuoDlg::OnTotalChange()
{
    const double q = money::parse(m_quantity->text());
    // No price from a total while the quantity is 0.
    m_price->setText(qAbs(q) < 1e-12 ? QStringLiteral("0") : doc::priceText(money::parse(m_total->text()) / q));
}

void CKuaisuJinhuoDlg::OnLoadLastPurchase()
{
    const Sql del = Sql("DELETE FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", QStringLiteral("上次进货记录"));
    if (m_autoLast->isChecked()) {
        m_conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0) ON CONFLICT DO NOTHING")
                              .bind("lei", QStringLiteral("上次进货记录")));
        loadLastPurchase(true);
    } else {
        m_conn.ExecuteSQL(del);
        m_supplier->clear();
        m_quantity->setText(QStringLiteral("1"));
        m_price->setText(QStringLiteral("0"));
        m_total->setText(QStringLiteral("0"));
    }
}

void CKuaisuJinhuoDlg::OnNoMorePrompt()
{
    if (m_noMore->isChecked())
        m_conn.ExecuteSQL(Sql("INSERT INTO dian.tishi (userid, lei, caozuo) VALUES (:userid, :lei, 0) ON CONFLICT DO NOTHING")
                              .bind("lei", QStringLiteral("快速进货")));
    else
        m_conn.ExecuteSQL(Sql("DELETE FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", QStringLiteral("快速进货")));
}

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

void CKuaisuJinhuoDlg::OnCancel()
{
    // The product still gets its (empty) stock rows.
    doc::addEmptyStock(m_conn, m_strSpid.toLongLong(), m_strWarehouse);
    QDialog::reject();
}
