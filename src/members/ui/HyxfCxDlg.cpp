#include "members/ui/HyxfCxDlg.h"

#include "data/AdoConn.h"
#include "members/Redemption.h"
#include "reports/SalesLines.h"
#include "reports/ui/QueryDialogRows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

CHyxfCxDlg::CHyxfCxDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto* form = new QFormLayout(this);
    const auto edit = [this] {
        auto* e = new QLineEdit(this);
        e->setMaxLength(60);
        return e;
    };
    m_hybh = edit();
    form->addRow(QStringLiteral("会员编号:"), queryrows::withPick(this, m_hybh, [this] { OnPickMember(); }));
    m_ming = edit();
    auto* holder = new QHBoxLayout;
    holder->addWidget(m_ming, 1);
    holder->addWidget(new QLabel(QStringLiteral("支持拼音查询"), this));
    form->addRow(QStringLiteral("持 卡 人:"), holder);
    m_shangpin = edit();
    form->addRow(QStringLiteral("商品名称/编码/规格:"), queryrows::withPick(this, m_shangpin, [this] { OnPickProduct(); }));
    form->addRow(QString(), new QLabel(QStringLiteral("支持拼音查询"), this));
    m_fangshi = new QComboBox(this);
    m_fangshi->setEditable(true);
    CAdoConn conn;
    m_fangshi->addItems(purchases::paymentMethods(conn));
    m_fangshi->setCurrentIndex(-1);
    m_fangshi->setEditText(QString());
    form->addRow(QStringLiteral("消费方式:"), m_fangshi);
    queryrows::addPeriodAndOk(this, form, &m_from, &m_to);
    m_from->setDate(m_to->date());  // both today

    pickMember = [this] {
        return queryrows::pickId(this, QStringLiteral("选择会员"), {QStringLiteral("会员编号(卡号)"), QStringLiteral("持卡人")});
    };
    pickProduct = [this] {
        return queryrows::pickId(this, QStringLiteral("选择商品"),
                         {QStringLiteral("商品名称"), QStringLiteral("商品编码"), QStringLiteral("货号"), QStringLiteral("规格"),
                          QStringLiteral("类别"), QStringLiteral("辅助类别"), QStringLiteral("产地")},
                         QStringLiteral("dlg"));
    };
}

purchases::Query CHyxfCxDlg::query() const
{
    return {m_hybh->text().trimmed(), m_ming->text().trimmed(), m_shangpin->text().trimmed(),
            m_fangshi->currentText().trimmed(), m_from->date(), m_to->date()};
}

void CHyxfCxDlg::OnPickMember()
{
    const qint64 id = pickMember ? pickMember() : 0;
    CAdoConn conn;
    if (const std::optional<redemption::MemberPoints> m = id > 0 ? redemption::memberById(conn, id) : std::nullopt) {
        m_hybh->setText(m->bianhao);
        m_ming->setText(m->ming);
    }
}

void CHyxfCxDlg::OnPickProduct()
{
    const qint64 id = pickProduct ? pickProduct() : 0;
    CAdoConn conn;
    const QString name = id > 0 ? saleslines::productName(conn, id) : QString();
    if (!name.isEmpty())
        m_shangpin->setText(name);
}
