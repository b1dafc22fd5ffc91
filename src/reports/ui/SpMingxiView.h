#pragma once
// "商品明细": the stock movements line by line, for a period chosen at
// opening or for the product, warehouse and period a stock report hands
// over; narrowed by the query dialog; a line's document opened read-only;
// the valid lines exported.
#include "reports/StockMovements.h"
#include "reports/ui/ReportView.h"

#include <functional>
#include <optional>

class QLabel;

class CSpMingxiView : public CReportView {
    Q_OBJECT
public:
    explicit CSpMingxiView(QWidget* parent = nullptr);

    // Takes the hand-over of a stock report, else asks for a period; a
    // hand-over without movements says so and closes the screen.
    void OnInitialUpdate();
    void OnQueryCondition();
    void OnViewDocument();

    QLabel* productLabel() const { return m_product; }
    QLabel* warehouseLabel() const { return m_warehouseText; }
    QLabel* periodLabel() const { return m_period; }

    // The query dialog, replaceable by tests (false: cancelled).
    std::function<bool(stockmoves::Query*)> askQuery;

private:
    bool show(const ListSpec& spec, const ListFilter& filter);

    QLabel* m_product = nullptr;
    QLabel* m_warehouseText = nullptr;
    QLabel* m_period = nullptr;
};
