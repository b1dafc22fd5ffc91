#pragma once
// "商品销售状况": each product's quantity, average price and amount sold over
// all stores or in one, by category, search or find dialog, with the page's
// subtotal and the filter's total; a product's sales lines; the export of
// what the screen lists.
#include "reports/ui/ReportView.h"

class QPushButton;

class CSpxsView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxsView(QWidget* parent = nullptr);

    // The books test, then the first page; the screen closes when the books are not open.
    void OnInitialUpdate();

    void OnSelectStore();
    // The figures of store `did` (0: all stores), on the page shown; an id
    // the account does not have changes nothing.
    void chooseStore(qint64 did);
    qint64 store() const { return m_did; }
    // The sales lines of the current row's product (first row when none is
    // chosen) in the store chosen, after the period dialog; nothing on a
    // totals row or an empty list.
    void OnShowDetail();

    QPushButton* detailButton() const { return m_detail; }

private:
    qint64 m_did = 0;
    QPushButton* m_detail = nullptr;
};
