#pragma once
// "销售业绩": each employee's quantity and amount sold as handler, with the
// store, the "  合计:" over the filter; sorted by a title, narrowed by the
// find dialog; an employee's sales lines; the export in the screen's order.
#include "reports/ui/ReportView.h"

class QPushButton;

class CSpxsyejiView : public CReportView {
    Q_OBJECT
public:
    explicit CSpxsyejiView(QWidget* parent = nullptr);

    // The books test, then the list; the screen closes when the books are not open.
    void OnInitialUpdate();
    // The sales lines the current row's employee handled (first row when
    // none is chosen), after the period dialog; nothing on the totals row.
    void OnShowDetail();

    QPushButton* detailButton() const { return m_detail; }

private:
    QPushButton* m_detail = nullptr;
};
