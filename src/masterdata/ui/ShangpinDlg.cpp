#include "masterdata/ui/ShangpinDlg.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/TextRules.h"
#include "controls/ui/FuzhuDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "documents/ui/DanJinView.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ui/LeiDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace mastertexts;

std::function<void(QWidget*, const products::Product&, qint64, const QString&)> CShangpinDlg::openingStockEntry;

CShangpinDlg::CShangpinDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("商品信息"));
    auto* lay = new QVBoxLayout(this);
    auto mk = [&](const QString& field, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(field);
        e->setMaxLength(60);
        e->setReadOnly(readOnly);
        m_edits.insert(field, e);
        return e;
    };
    auto* basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto* f1 = new QFormLayout(basic);
    f1->addRow(QStringLiteral("商品名称"), mk("spming"));
    auto* catRow = new QHBoxLayout;
    catRow->addWidget(mk("quan", true));
    auto* pick = new QPushButton(QStringLiteral("查询"), this);
    pick->setAutoDefault(false);
    catRow->addWidget(pick);
    f1->addRow(QStringLiteral("商品类别"), catRow);
    f1->addRow(QStringLiteral("拼音码"), mk("pinyin"));
    m_danwei = new QComboBox(this);
    m_danwei->setEditable(true);
    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(m_danwei);
    auto* clearUnit = new QPushButton(QStringLiteral("清空"), this);
    clearUnit->setAutoDefault(false);
    unitRow->addWidget(clearUnit);
    f1->addRow(QStringLiteral("计量单位"), unitRow);
    f1->addRow(QStringLiteral("产  地"), mk("chandi"));
    f1->addRow(QStringLiteral("成交价 (元)"), mk("chengjiao"));
    m_round = new QCheckBox(QStringLiteral("四舍五入"), this);
    f1->addRow(QString(), m_round);
    lay->addWidget(basic);

    m_settings = new QPushButton(QStringLiteral("设置辅助信息"), this);
    m_settings->setAutoDefault(false);
    lay->addWidget(m_settings);

    auto* aux = new QGroupBox(QStringLiteral("辅助信息"), this);
    auto* f2 = new QFormLayout(aux);
    f2->addRow(QStringLiteral("商品编码"), mk("bianma"));
    f2->addRow(QStringLiteral("货号"), mk("huohao"));
    m_fguige = new QComboBox(this);
    m_fguige->setEditable(true);
    m_fguige->setToolTip(QStringLiteral("通常标注商品颜色"));
    auto* auxRow = new QHBoxLayout;
    auxRow->addWidget(m_fguige);
    auto* clearAux = new QPushButton(QStringLiteral("清空"), this);
    clearAux->setAutoDefault(false);
    auxRow->addWidget(clearAux);
    f2->addRow(QStringLiteral("辅助类别"), auxRow);
    f2->addRow(QStringLiteral("规格"), mk("guige"));
    f2->addRow(QStringLiteral("零售价 (元)"), mk("linshou"));
    f2->addRow(QStringLiteral("折扣 (%)"), mk("zhekou"));
    f2->addRow(QStringLiteral("会员价 (元)"), mk("huiyuanjia"));
    f2->addRow(QStringLiteral("批发价 (元)"), mk("pifajia"));
    lay->addWidget(aux);

    auto* bottom = new QHBoxLayout;
    m_copy = new QCheckBox(QStringLiteral("复制新增"), this);
    bottom->addWidget(m_copy);
    bottom->addStretch();
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    bottom->addWidget(save);
    bottom->addWidget(cancel);
    lay->addLayout(bottom);

    connect(save, &QPushButton::clicked, this, &CShangpinDlg::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pick, &QPushButton::clicked, this, &CShangpinDlg::OnPickCategory);
    connect(clearUnit, &QPushButton::clicked, this, &CShangpinDlg::OnClearDanwei);
    connect(clearAux, &QPushButton::clicked, this, &CShangpinDlg::OnClearFguige);
    connect(m_settings, &QPushButton::clicked, this, [this] {
        CFuzhuDlg dlg(QStringLiteral("shangpin"), this);
        dlg.exec();
    });
    // Price arithmetic: only a change typed by the user runs a handler.
    auto onTyped = [this](const char* field, void (ProductPrices::*step)()) {
        connect(m_edits.value(QLatin1String(field)), &QLineEdit::textEdited, this, [this, step] {
            fromFields();
            (m_product.prices.*step)();
            toFields();
        });
    };
    onTyped("chengjiao", &ProductPrices::chengjiaoTyped);
    onTyped("linshou", &ProductPrices::linshouTyped);
    onTyped("zhekou", &ProductPrices::zhekouTyped);
    connect(m_edits.value("huiyuanjia"), &QLineEdit::editingFinished, this, [this] {
        fromFields();
        if (const QString w = m_product.prices.memberWarning(); !w.isEmpty() && m_edits.value("huiyuanjia")->hasFocus())
            prompt::info(w, kHint);
    });
    connect(m_edits.value("pifajia"), &QLineEdit::editingFinished, this, [this] {
        fromFields();
        if (const QString w = m_product.prices.wholesaleWarning(); !w.isEmpty() && m_edits.value("pifajia")->hasFocus())
            prompt::info(w, kHint);
    });
    connect(m_round, &QCheckBox::clicked, this, [this](bool ticked) {
        fromFields();
        m_product.prices.roundClicked(ticked);
        toFields();
    });
    connect(m_edits.value("spming"), &QLineEdit::textEdited, this, [this](const QString& name) {
        m_edits.value("pinyin")->setText(textrules::pinyinInitials(name));
    });
}

QLineEdit* CShangpinDlg::edit(const QString& field) const { return m_edits.value(field); }

int CShangpinDlg::DoModal()
{
    if (!rights::check(kFnProducts, rights::Operate))
        return QDialog::Rejected;
    CAdoConn conn;
    if (m_strMode == QLatin1String("edit") && !products::load(conn, m_product.spid)) {
        prompt::info(kRecordMissing, kHint);
        return QDialog::Rejected;
    }
    m_copy->setChecked(m_bFromCopy);
    m_copy->setVisible(m_strMode == QLatin1String("add"));
    m_settings->setEnabled(m_strMode == QLatin1String("add"));
    loadLists();
    toFields();
    return exec();
}

void CShangpinDlg::loadLists()
{
    CAdoConn conn;
    m_filling = true;
    m_danwei->clear();
    m_danwei->addItems(products::units(conn));
    m_fguige->clear();
    m_fguige->addItems(products::auxiliaryCategories(conn));
    m_filling = false;
}

void CShangpinDlg::toFields()
{
    const products::Product& p = m_product;
    const QList<QPair<const char*, QString>> values = {
        {"spming", p.spming},   {"quan", p.quan},     {"pinyin", p.pinyin},   {"chandi", p.chandi},
        {"bianma", p.bianma},   {"huohao", p.huohao}, {"guige", p.guige},     {"linshou", p.prices.linshou},
        {"zhekou", p.prices.zhekou}, {"chengjiao", p.prices.chengjiao}, {"huiyuanjia", p.prices.huiyuanjia},
        {"pifajia", p.prices.pifajia}};
    for (const auto& v : values) {
        QLineEdit* e = m_edits.value(QLatin1String(v.first));
        if (e->text() != v.second)
            e->setText(v.second);
    }
    m_danwei->setEditText(p.danwei);
    m_fguige->setEditText(p.fguige);
    m_round->setChecked(p.prices.round);
}

void CShangpinDlg::fromFields()
{
    products::Product& p = m_product;
    auto t = [&](const char* f) { return m_edits.value(QLatin1String(f))->text(); };
    p.spming = t("spming");
    p.quan = t("quan");
    p.pinyin = t("pinyin");
    p.chandi = t("chandi");
    p.bianma = t("bianma");
    p.huohao = t("huohao");
    p.guige = t("guige");
    p.prices.linshou = t("linshou");
    p.prices.zhekou = t("zhekou");
    p.prices.chengjiao = t("chengjiao");
    p.prices.huiyuanjia = t("huiyuanjia");
    p.prices.pifajia = t("pifajia");
    p.danwei = m_danwei->currentText();
    p.fguige = m_fguige->currentText();
}

void CShangpinDlg::OnPickCategory()
{
    if (!rights::check(kFnCategories, rights::View))
        return;
    CLeiDlg dlg(this);
    dlg.m_strMode = QStringLiteral("dlg");
    if (dlg.DoModal() == QDialog::Accepted) {
        fromFields();
        m_product.quan = dlg.m_strQuan;
        toFields();
    }
}

void CShangpinDlg::OnClearFguige()
{
    if (!prompt::yes(kAskClearFguige, kAsk))
        return;
    CAdoConn conn;
    if (products::clearAuxiliaryCategories(conn)) {
        m_fguige->clear();
        m_fguige->setEditText(QString());
    }
}

void CShangpinDlg::OnClearDanwei()
{
    if (!prompt::yes(kAskClearDanwei, kAsk))
        return;
    CAdoConn conn;
    if (products::clearUnits(conn)) {
        m_danwei->clear();
        m_danwei->setEditText(QString());
    }
}

void CShangpinDlg::OnSave()
{
    fromFields();
    CAdoConn conn;
    const bool adding = m_strMode == QLatin1String("add");
    const products::Refusal r = products::checkSave(conn, m_product, adding);
    if (!r.text.isEmpty()) {
        prompt::info(r.text, kHint);
        switch (r.field) {
        case products::Field::Name: m_edits.value("spming")->setFocus(); break;
        case products::Field::Category: m_edits.value("quan")->setFocus(); break;
        case products::Field::Unit: m_danwei->setFocus(); break;
        case products::Field::Deal: m_edits.value("chengjiao")->setFocus(); break;
        case products::Field::Code: m_edits.value("bianma")->setFocus(); break;
        case products::Field::None: break;
        }
        return;
    }
    if (!adding) {
        if (products::modify(conn, m_product))
            accept();
        return;
    }
    products::Added added;
    if (!products::add(conn, m_product, m_strFrom == QLatin1String("bDlg"), &added))
        return;  // the typed fields stay
    afterAdd(added);
    if (!m_strFrom.isEmpty()) {
        accept();
        return;
    }
    if (onAdded)
        onAdded();
    if (!m_copy->isChecked()) {
        const QString quan = m_product.quan;
        m_product = products::Product{};
        m_product.quan = quan;
    }
    m_product.spid = 0;
    loadLists();
    toFields();
}

QString CShangpinDlg::chooseWarehouse(bool quickPurchase)
{
    CAdoConn conn;
    int count = 0;
    const QString sole = products::soleWarehouseName(conn, &count);
    if (count <= 1)
        return sole;
    CXuanzeDlg dlg(this);
    dlg.m_strKind = QStringLiteral("选择仓库");
    if (dlg.DoModal() == QDialog::Accepted && !dlg.m_strId.isEmpty()) {
        return conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE ckid=:id AND userid=:userid").bind("id", dlg.m_strId.toLongLong()))
            .toString();
    }
    if (!quickPurchase)
        return QString();
    return conn.Scalar(Sql("SELECT cangku FROM dian.cangku WHERE userid=:userid ORDER BY ckid")).toString();
}

void CShangpinDlg::afterAdd(const products::Added& added)
{
    if (added.followUp == products::FollowUp::OpeningStock) {
        const QString warehouse = chooseWarehouse(false);
        if (!warehouse.isEmpty() && openingStockEntry)
            openingStockEntry(this, m_product, added.qckcid, warehouse);
        operationlog::write(kLogOpeningStock);
    } else if (added.followUp == products::FollowUp::QuickPurchase) {
        CKuaisuJinhuoDlg dlg(this);
        dlg.m_strSpid = QString::number(added.spid);
        dlg.m_strProductName = m_product.spming;
        dlg.m_strCode = m_product.bianma;
        dlg.m_strCategory = m_product.quan;
        dlg.m_strAuxCategory = m_product.fguige;
        dlg.m_strOrigin = m_product.chandi;
        dlg.m_strWarehouse = chooseWarehouse(true);
        dlg.DoModal();
    }
}

void CShangpinDlg::keyPressEvent(QKeyEvent* e)
{
    // Arrows and Enter move between fields; Esc does not close the dialog.
    switch (e->key()) {
    case Qt::Key_Escape: return;
    case Qt::Key_Up: focusNextPrevChild(false); return;
    case Qt::Key_Down: focusNextPrevChild(true); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()))
            b->click();
        else
            focusNextPrevChild(true);
        return;
    default: QDialog::keyPressEvent(e);
    }
}
