/*
 * Asks for the opening amount and the settled amount of one partner, without writing to the
 * database itself. The caller sets the string members and calls DoModal, which shows them; after
 * Accepted the caller takes the typed values from the same members.
 */
#include "masterdata/ui/QcdanweiDlg.h"

#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "app/Prompt.h"
#include "masterdata/OpeningBalances.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CQcdanweiDlg::CQcdanweiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("期初应收应付信息"));
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_danwei = new CLimitEdit60(this);
    // Name and category only identify the partner here; the two amounts are the fields to fill in.
    m_danwei->setReadOnly(true);
    m_lei = new QLineEdit(this);
    m_lei->setReadOnly(true);
    m_amountLabel = new QLabel(QStringLiteral("应收款:"), this);
    m_settledLabel = new QLabel(QStringLiteral("收款到账:"), this);
    m_amount = new CShuliangEdit(this);
    m_settled = new CShuliangEdit(this);
    grid->addWidget(new QLabel(QStringLiteral("单位名称:"), this), 0, 0);
    grid->addWidget(m_danwei, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("类别:"), this), 1, 0);
    grid->addWidget(m_lei, 1, 1);
    grid->addWidget(m_amountLabel, 2, 0);
    grid->addWidget(m_amount, 2, 1);
    grid->addWidget(m_settledLabel, 2, 2);
    grid->addWidget(m_settled, 2, 3);
    lay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CQcdanweiDlg::OnOK);
}

// Mode "edit" first makes sure the partner's opening row still exists and returns Rejected, after
// a message, if it does not.
int CQcdanweiDlg::DoModal()
{
    if (m_strMode == QLatin1String("edit")) {
        CAdoConn conn;
        if (!opening::hasPartnerRow(conn, m_strQcysfid.toLongLong())) {
            prompt::plain(opening::kNoRecord);
            return QDialog::Rejected;
        }
        // A customer owes money, so the labels speak of receivables; any other category gets the
        // payable wording. Outside mode "edit" the receivable labels from the constructor stay.
        const bool customer = m_strLei == QStringLiteral("客户");
        m_amountLabel->setText(customer ? QStringLiteral("应收款:") : QStringLiteral("应付款:"));
        m_settledLabel->setText(customer ? QStringLiteral("收款到账:") : QStringLiteral("付款到账:"));
    }
    m_danwei->setText(m_strDanwei);
    m_lei->setText(m_strLei);
    m_amount->setText(m_strAmount);
    m_settled->setText(m_strSettled);
    return exec();
}

// The members take the typed text only here, so leaving the dialog another way keeps the caller's
// values. The texts are passed on as they stand, without a check of the numbers.
void CQcdanweiDlg::OnOK()
{
    m_strDanwei = m_danwei->text();
    m_strLei = m_lei->text();
    m_strAmount = m_amount->text();
    m_strSettled = m_settled->text();
    accept();
}
