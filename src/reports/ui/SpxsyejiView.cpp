/*
 * Fills a report list once the books test has passed and leads both the detail button and an
 * activated row to one handler, which passes the row's ygid to the sales lines.
 */
#include "reports/ui/SpxsyejiView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "reports/SalesPerformance.h"

#include <QPushButton>
#include <QTableView>

CSpxsyejiView::CSpxsyejiView(QWidget* parent) : CReportView(salesperformance::spec(), parent)
{
    CListFrame* f = frame();
    f->grid()->setToolTip(QStringLiteral("单击列表标题排序"));
    f->setFindKind(salesperformance::kFindKind, salesperformance::findColumns());
    m_detail = f->addButton(QStringLiteral("显示明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addHelpButton(QStringLiteral("spxsyeji"));
    f->setGridHint(QStringLiteral("双击显示明细..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
}

void CSpxsyejiView::OnInitialUpdate()
{
    if (passBooksTest(salesperformance::kBooksNotOpen))
        RefreshGrid();
}

void CSpxsyejiView::OnShowDetail()
{
    // The tag says which kind of hand-over this is, and the member pointer names the request field
    // that takes the row's ygid.
    openRowSalesLines({.tag = QStringLiteral("yeji")}, &ReportRequest::ygid, QStringLiteral("ygid"));
}
