/*
 * Lists the accounts of one opening screen with their amounts and opens CQckemuDlg on the current
 * row. The AccountScreen given to the constructor decides the title and the columns, so the income
 * and the expense list share this code. The dialog saves; this view only passes the row in and
 * reads the page again afterwards.
 */
#include "masterdata/ui/QckemuViews.h"

#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/ui/QckemuDlg.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QTableView>
#include <QVBoxLayout>

CQckemuView::CQckemuView(const openinglists::AccountScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen)
{
    setWindowTitle(screen.title);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(openinglists::accountSpec(screen), this);
    lay->addWidget(m_frame);
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->addButton(QStringLiteral("修改期初"), [this] { OnEditOpening(); });
    addHelpQueryButton(m_frame, QStringLiteral("b=17&id=101"));  // one page for both lists
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnEditOpening(); });
    m_frame->RefreshGrid();
}

void CQckemuView::OnEditOpening()
{
    // The screen's title is also the name of its rights function, and the dialog gets the same
    // text for the save.
    if (!rights::check(m_screen.title, rights::Operate))
        return;
    m_frame->ensureCurrentRow();
    // Two keys are needed: qckmid must be positive for the row to be editable at all, while kmid
    // is the one the save uses.
    if (m_frame->currentValue("qckmid").toLongLong() <= 0)
        return;
    CAdoConn conn;
    if (!opening::stillClosed(conn, opening::kStockFrozen))
        return;
    const qint64 kmid = m_frame->currentValue("kmid").toLongLong();
    if (kmid <= 0)
        return;
    CQckemuDlg dlg(this);
    dlg.m_strFunction = m_screen.title;
    dlg.m_strKmid = QString::number(kmid);
    dlg.m_strShuxing = m_frame->currentValue("shuxing").toString();
    dlg.m_strBianhao = m_frame->currentValue("bianhao").toString();
    dlg.m_strKemu = m_frame->currentValue("kemu").toString();
    dlg.m_strJine = opening::numberText(m_frame->currentValue("jine").toDouble());
    if (dlg.DoModal() == QDialog::Accepted)
        m_frame->RefreshPage();
}
