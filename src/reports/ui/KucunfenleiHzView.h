#pragma once
// "库存阶段汇总": every product's opening stock, in, out and closing stock
// of a period chosen at opening (Cancel: all time) over all warehouses or
// one, by category, search or find dialog, with the page's subtotal and the
// filter's total; a product's movement detail over this screen's own period
// and warehouse; the export of the whole list.
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/ReportView.h"

#include <optional>

class QLabel;
class QPushButton;

class CKucunfenleiHzView : public CReportView {
    Q_OBJECT
public:
    explicit CKucunfenleiHzView(QWidget* parent = nullptr);

    // The books test, then the period dialog, then the first page; the
    // screen closes when the books are not open.
    void OnInitialUpdate();

    void OnChooseWarehouse();
    // The figures of warehouse `ckid` (0: all) on the same page; an id the
    // account does not have changes nothing.
    void chooseWarehouse(qint64 ckid);
    qint64 warehouse() const { return chosenWarehouse(); }
    // The period dialog; Cancel changes nothing. The page stays.
    void OnSelectPeriod();
    void setPeriod(const std::optional<ChosenPeriod>& period);
    // The movement detail of the current row's product (first row when none
    // is chosen) in this screen's warehouse and period.
    void OnShowDetail();

    QLabel* periodLabel() const { return m_periodLabel; }
    QPushButton* detailButton() const { return m_detail; }

private:
    // The summary of warehouse `ckid` over the period in force.
    ListSpec specOf(qint64 ckid) const;

    std::optional<ChosenPeriod> m_period;
    QLabel* m_periodLabel = nullptr;
    QPushButton* m_detail = nullptr;
};
