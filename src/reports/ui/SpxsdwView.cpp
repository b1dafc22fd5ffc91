/*
 * Lists sales by customer and leads from a row to that customer's sales lines. The base class does
 * the books test, the period question and the hand-over; this class supplies the spec, the buttons
 * and the request.
 */
#include "reports/ui/SpxsdwView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/HelpPage.h"
#include "reports/SalesByCustomer.h"

#include <QTableView>

CSpxsdwView::CSpxsdwView(QWidget* parent) : CReportView(salesbycustomer::spec(theApp.m_nPageDanwei), parent)
{
    CListFrame* f = frame();
    f->setFindKind(salesbycustomer::kFindKind, salesbycustomer::findColumns());
    f->addButton(QStringLiteral("查看明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("spxsdw")); });
    f->grid()->setToolTip(QStringLiteral("双击查看明细"));
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
}

void CSpxsdwView::OnInitialUpdate()
{
    if (passBooksTest(salesbycustomer::kBooksNotOpen))
        RefreshGrid();
}

void CSpxsdwView::OnShowDetail()
{
    // The row's dwid is written into the request through the member pointer.
    openRowSalesLines({.tag = QStringLiteral("danwei")}, &ReportRequest::dwid, QStringLiteral("dwid"));
}
