/*
 * Loads one number from the database, lets the user change it and stores it again.
 * askStockThreshold runs it all through DoModal: OnInitDialog reads before the window shows, OnOK
 * parses, saves and only then accepts, and the result is taken from m_strBaojing. A database error
 * while loading gives the caller the same empty result as closing the window.
 */
#include "reports/ui/KucunbjDlg.h"

#include "app/Prompt.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "reports/StockAlarm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CKucunbjDlg::CKucunbjDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(stockalarm::kDialogTitle);
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("最低库存<"), this));
    m_editBaojing = new QLineEdit(m_strBaojing, this);
    digitsOnly(m_editBaojing);
    lay->addWidget(m_editBaojing);
    lay->addWidget(new QLabel(QStringLiteral("报警"), this));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    lay->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &CKucunbjDlg::OnOK);
}

bool CKucunbjDlg::OnInitDialog()
{
    CAdoConn conn;
    int stored = 0;
    bool found = false;
    if (!stockalarm::threshold(conn, &stored, &found))
        return false;  // the connection reported the error
    // With nothing stored, m_strBaojing keeps its initial "1", so the edit offers 1 and not the 0
    // in `stored`.
    if (found)
        m_strBaojing = QString::number(stored);
    m_editBaojing->setText(m_strBaojing);
    return true;
}

void CKucunbjDlg::OnOK()
{
    // The validator stops typing, not every paste or a program's setText.
    m_strBaojing = m_editBaojing->text();
    int n = 0;
    if (!stockalarm::parseThreshold(m_strBaojing, &n)) {
        prompt::warning(stockalarm::kTooLow);
        m_editBaojing->setFocus();
        return;
    }
    CAdoConn conn;
    if (!stockalarm::saveThreshold(conn, n))
        return;  // refused or reported by the connection; the dialog stays open
    // askStockThreshold converts this string after the dialog closes, so it has to hold the number
    // that was saved.
    m_strBaojing = QString::number(n);
    accept();
}

std::optional<int> askStockThreshold(QWidget* parent)
{
    CKucunbjDlg dlg(parent);
    if (dlg.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dlg.m_strBaojing.toInt();
}
