/*
 * Shows the partners' opening balances in a list frame and lets a double click change one row. The
 * constructor builds the grid and fills it; OnEditOpening tests the right and the frozen state,
 * copies the current row into the public strings of CQcdanweiDlg, and after an accepted dialog
 * reads the amounts back from the same strings to save them.
 */
#include "masterdata/ui/QcdanweiView.h"

#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/OpeningLists.h"
#include "masterdata/ui/QcdanweiDlg.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QTableView>
#include <QVBoxLayout>

using namespace openinglists;

CQcdanweiView::CQcdanweiView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(kPartnersTitle);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(partnerSpec(theApp.m_nPageDanwei), this);
    m_frame->setOneConditionAtATime(true);  // the search box or the find dialog, whichever came last
    lay->addWidget(m_frame);
    m_frame->addShowAllButton();
    m_frame->addExportButton();
    addHelpQueryButton(m_frame, QStringLiteral("b=17&id=100"));
    m_frame->grid()->setToolTip(QStringLiteral("双击选中修改"));
    m_frame->setFindKind(kPartnersFind, partnerFindColumns());
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnEditOpening(); });
    m_frame->RefreshGrid();
}

void CQcdanweiView::OnEditOpening()
{
    if (!rights::check(opening::kFnPartners, rights::Operate))
        return;
    CAdoConn conn;
    if (!opening::stillClosed(conn, opening::kPartnersFrozen))
        return;
    m_frame->ensureCurrentRow();
    const qint64 qcysfid = m_frame->currentValue("qcysfid").toLongLong();
    // An empty or non-numeric key converts to 0, so without a usable row no dialog opens.
    if (qcysfid <= 0)
        return;
    // The kind picks the pair: 客户 is edited through yshou and yshoud, any other kind through yfu
    // and yfud.
    const bool customer = m_frame->currentValue("lei").toString() == QStringLiteral("客户");
    CQcdanweiDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strQcysfid = QString::number(qcysfid);
    dlg.m_strDanwei = m_frame->currentValue("danwei").toString();
    dlg.m_strLei = m_frame->currentValue("lei").toString();
    dlg.m_strAmount = opening::numberText(m_frame->currentValue(customer ? "yshou" : "yfu").toDouble());
    dlg.m_strSettled = opening::numberText(m_frame->currentValue(customer ? "yshoud" : "yfud").toDouble());
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // The connection of the frozen test also serves the save; the page is read again only when the
    // save succeeded.
    if (opening::savePartner(conn, qcysfid, dlg.m_strAmount, dlg.m_strSettled))
        m_frame->RefreshPage();
}
