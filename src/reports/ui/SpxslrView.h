#pragma once
// "商品销售利润分析": the cost rows of the sold lines with their totals and
// the margin of the totals, for a period asked at opening (Cancel: all
// times) and again behind "选择时间段" (Cancel keeps the period), a store
// chosen with "选择门店", one product condition at a time (search, find
// dialog, advanced query); a row's document opened read-only; the valid rows
// exported.
#include "reports/SalesProfit.h"
#include "reports/ui/ReportView.h"

#include <functional>
#include <optional>

class QLabel;

class CSpxslrView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxslrView(QWidget* parent = nullptr);

    // The books test, then the period dialog and the list.
    void OnInitialUpdate();
    void OnSelectPeriod();
    void OnSelectStore();
    void OnViewDocument();

    QLabel* periodLabel() const { return m_period; }
    const salesprofit::Scope& scope() const { return m_scope; }

    // The store picker, replaceable by tests: the chosen store's id, 0 when cancelled.
    std::function<qint64()> chooseStore;

private:
    void setScope(const salesprofit::Scope& scope);

    salesprofit::Scope m_scope;
    QLabel* m_period = nullptr;
};
