#pragma once
// "商品销售按月分析": every product's sales of each year month by month
// under two heading rows, with the page's subtotal and the filter's total;
// a product's sales lines on a double click; the export of the whole list;
// and "销售曲线图", which prints the twelve months of the total as a curve.
#include "reports/MonthlySales.h"
#include "reports/ui/ReportView.h"

#include <functional>
#include <optional>

class CGroupHeader;

class CSpxsyueView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxsyueView(QWidget* parent = nullptr);

    // The books test, then the first page; the screen closes when the books are not open.
    void OnInitialUpdate();
    // The sales lines of the current row's product after the period dialog;
    // the totals rows open nothing.
    void OnDblClickGrid();
    // The print right, then the twelve months of the total into the curve's
    // print table, then the choice of curve, then the print view.
    void OnSalesCurve();

    // The texts of month m (1 to 12) in the "  总计:" row.
    QStringList totalQuantities() const;
    QStringList totalAmounts() const;

    CGroupHeader* header() const { return m_header; }
    // The curve's choice, replaceable by tests (nothing: cancelled).
    std::function<std::optional<monthlysales::Measure>()> chooseMeasure;

private:
    QStringList totalTexts(QString (*field)(int)) const;

    CGroupHeader* m_header = nullptr;
};
