#pragma once
// "商品销售明细": the sales lines, for a period chosen at opening (preset to
// today) or for what another sales report hands over; narrowed by the query
// dialog or the search box, which keeps the period; a line's document opened
// read-only; the valid lines exported.
//
// Another report opens it with a typed hand-over:
//
//     ReportRequest r;  r.tag = "xiaoshou";  r.spid = spid;  r.did = did;   // or "danwei"/dwid, "yeji"/ygid
//     openSalesLines(r, askPeriod(this));                                  // none: all times
#include "controls/ui/XzsjdDlg.h"
#include "reports/SalesLines.h"
#include "reports/ui/ReportView.h"

#include <functional>
#include <optional>

class QLabel;

// Hands `r` with the chosen period (none: all times) to the sales lines and
// opens them through their command, which tests the right.
void openSalesLines(ReportRequest r, const std::optional<ChosenPeriod>& period);

class CListFrame;

// Opens the document of the current row of a sales report's list (`keyField`
// tells a data row), in "hong" for a reversed row, through its kind's
// command; nothing on a totals row, an empty list or a kind without a sales
// document screen.
void openSoldDocument(CListFrame* frame, const QString& keyField);

class CSpxsmxView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxsmxView(QWidget* parent = nullptr);

    // Takes another report's hand-over, else asks for a period.
    void OnInitialUpdate();
    void OnQueryCondition();
    void OnViewDocument();

    QLabel* productLabel() const { return m_product; }
    QLabel* storeLabel() const { return m_store; }
    QLabel* handlerLabel() const { return m_handler; }
    QLabel* periodLabel() const { return m_period; }

    // The query dialog, replaceable by tests (false: cancelled); `q` comes
    // with the handed-over product and store names filled in.
    std::function<bool(saleslines::Query* q)> askQuery;

private:
    void setScope(const saleslines::Scope& scope);
    void resetLabels();

    saleslines::Scope m_scope;
    QString m_productName, m_storeName;  // handed over; they pre-fill the query dialog
    QLabel* m_product = nullptr;
    QLabel* m_store = nullptr;
    QLabel* m_handler = nullptr;
    QLabel* m_period = nullptr;
};
