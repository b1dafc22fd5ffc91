/*
 * Shows a list with a quantity and an amount column for each of twelve months under a second
 * heading row, and prints the totals as a curve. The curve's numbers are the texts of the grid's
 * last row, so they are those of the list as last filled. They go into a print table first, then
 * the measure is chosen, then the print job is handed over.
 */
#include "reports/ui/SpxsyueView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "printing/PrintHandOff.h"
#include "reports/SalesStatus.h"
#include "reports/StockStatus.h"
#include "reports/ui/GroupHeader.h"
#include "reports/ui/TuliZhibiaoDlg.h"

#include <QAbstractItemModel>
#include <QTableView>

CSpxsyueView::CSpxsyueView(QWidget* parent) : CReportView(monthlysales::spec(theApp.m_nPageShangpin), parent)
{
    setSwitchedColumns(stockstatus::switchedColumns());
    CListFrame* f = frame();
    f->grid()->setToolTip(QStringLiteral("双击显示详细信息"));
    m_header = new CGroupHeader(f->grid());
    f->setHeader(m_header);
    // A group runs from its first to its last column, looked up by field name, so the quantity and
    // amount columns of a month have to stand side by side in the list's spec.
    QList<CGroupHeader::Group> groups{{0, 0, QStringLiteral("序  号"), true},
                                      {frame()->sectionOf("spming"), frame()->sectionOf("nian"), QStringLiteral("商 品 信 息")}};
    const QStringList months = monthlysales::monthNames();
    // Months count from 1 but the names from 0: month 12 takes entry 11.
    for (int m = 1; m <= 12; ++m)
        groups.append({frame()->sectionOf(monthlysales::quantityField(m)), frame()->sectionOf(monthlysales::amountField(m)), months.at(m - 1)});
    m_header->setGroups(groups);

    f->setFindKind(monthlysales::kFindKind, salesstatus::productFindColumns(f->spec().query.from));
    f->addButton(QStringLiteral("销售曲线图"), [this] { OnSalesCurve(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addHelpButton(QStringLiteral("spxsyue"));
    connect(f, &CListFrame::rowActivated, this, [this] { OnDblClickGrid(); });
    // Any result but Accepted becomes an empty optional, which OnSalesCurve takes as cancelled. An
    // entry other than kByQuantity counts as the amount.
    chooseMeasure = [this]() -> std::optional<monthlysales::Measure> {
        CTuliZhibiaoDlg dlg(this);
        if (dlg.DoModal() != QDialog::Accepted)
            return std::nullopt;
        return dlg.m_strMeasure == monthlysales::kByQuantity ? monthlysales::Measure::Quantity : monthlysales::Measure::Amount;
    };
}

void CSpxsyueView::OnInitialUpdate()
{
    if (passBooksTest(monthlysales::kBooksNotOpen))
        RefreshGrid();
}

void CSpxsyueView::OnDblClickGrid()
{
    openRowSalesLines({.tag = QStringLiteral("xiaoshou")}, &ReportRequest::spid, QStringLiteral("spid"));
}

QStringList CSpxsyueView::totalTexts(QString (*field)(int)) const
{
    // The last row of the grid is always the filter's total, whatever the page.
    const QAbstractItemModel* m = frame()->grid()->model();
    QStringList out;
    // Entry 0 of the result is January. With 23 rows in the grid, the texts come from row 22.
    for (int month = 1; month <= 12; ++month)
        out << m->index(m->rowCount() - 1, frame()->sectionOf(field(month))).data().toString();
    return out;
}

QStringList CSpxsyueView::totalQuantities() const { return totalTexts(&monthlysales::quantityField); }
QStringList CSpxsyueView::totalAmounts() const { return totalTexts(&monthlysales::amountField); }

void CSpxsyueView::OnSalesCurve()
{
    // Tested before the print table is refilled, so a user without the print right leaves its
    // contents as they were.
    if (!rights::check(monthlysales::kFunction, rights::Print))
        return;
    const QList<QStringList> rows = monthlysales::curveRows(totalQuantities(), totalAmounts());
    QString error;
    {
        // Refilled before the choice: a cancelled choice leaves the new months.
        CAdoConnPrint conn;
        // The surrounding block ends the connection object's life before the dialog below waits
        // for the user.
        if (!printhandoff::fillTable(conn, monthlysales::kCurveTable, monthlysales::curveColumns(), rows, &error)) {
            prompt::error(error);
            return;
        }
    }
    // Calling an empty std::function would throw, so a callback that is not set counts as a
    // cancelled choice.
    const std::optional<monthlysales::Measure> measure = chooseMeasure ? chooseMeasure() : std::nullopt;
    if (!measure)
        return;
    if (!printhandoff::handOff(monthlysales::curveJob(*measure), &error))
        prompt::error(error);
}
