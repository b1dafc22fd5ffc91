/*
 * Gathers the conditions for the purchase history and hands them over as one value. The
 * constructor builds the rows and default pickers, a picker's result is copied into the text
 * fields, and query() reads whatever the fields hold, so picked and typed input are treated alike.
 */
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
    m_hybh = queryrows::textField(this);
    form->addRow(QStringLiteral("会员编号:"), queryrows::withPick(this, m_hybh, [this] { OnPickMember(); }));
    m_ming = queryrows::textField(this);
    auto* holder = new QHBoxLayout;
    holder->addWidget(m_ming, 1);
    holder->addWidget(new QLabel(QStringLiteral("支持拼音查询"), this));
    form->addRow(QStringLiteral("持 卡 人:"), holder);
    m_shangpin = queryrows::textField(this);
    form->addRow(QStringLiteral("商品名称/编码/规格:"), queryrows::withPick(this, m_shangpin, [this] { OnPickProduct(); }));
    form->addRow(QString(), new QLabel(QStringLiteral("支持拼音查询"), this));
    CAdoConn conn;
    m_fangshi = queryrows::typedChoice(this, purchases::paymentMethods(conn));
    form->addRow(QStringLiteral("消费方式:"), m_fangshi);
    queryrows::addPeriodAndOk(this, form, &m_from, &m_to);
    m_from->setDate(m_to->date());  // both today

    // The buttons go through OnPickMember and OnPickProduct, which read these members at click
    // time, so a replacement set after construction takes effect.
    pickMember = [this] { return queryrows::pickMember(this); };
    pickProduct = [this] {
        return queryrows::pickId(this, QStringLiteral("选择商品"), {}, QStringLiteral("dlg"));
    };
}

purchases::Query CHyxfCxDlg::query() const
{
    return {m_hybh->text().trimmed(), m_ming->text().trimmed(), m_shangpin->text().trimmed(),
            m_fangshi->currentText().trimmed(), m_from->date(), m_to->date()};
}

void CHyxfCxDlg::OnPickMember()
{
    // Card number and holder are filled together; with no member picked both stay as they were.
    if (const std::optional<redemption::MemberPoints> m = queryrows::pickedMember(pickMember)) {
        m_hybh->setText(m->bianhao);
        m_ming->setText(m->ming);
    }
}

void CHyxfCxDlg::OnPickProduct()
{
    // An empty picker counts as id 0, the same as nothing chosen.
    const qint64 id = pickProduct ? pickProduct() : 0;
    CAdoConn conn;
    queryrows::fillWith(m_shangpin, saleslines::productName(conn, id));
}
