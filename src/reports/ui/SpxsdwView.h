#pragma once
// "客户销售状况": the customers with their sales, a page at a time, with the
// page's "  小计:" and the "  总计:" of every customer of the condition; the
// search and the find dialog narrow the customers; "查看明细" opens the
// chosen customer's sales lines for a period asked first (Cancel: all times).
#include "reports/ui/ReportView.h"

class CSpxsdwView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxsdwView(QWidget* parent = nullptr);

    // The books test, then the first page; the screen closes when the books are not open.
    void OnInitialUpdate();
    void OnShowDetail();
};
