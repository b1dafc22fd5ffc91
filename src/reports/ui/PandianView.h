#pragma once
// "库存盘点": the posted stocktakings of a period chosen at opening (Cancel:
// all periods) and of the find dialog's conditions, with book, counted and
// difference totals; a new stocktaking document; the lines of one of them;
// the export of the whole list.
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/ReportView.h"

#include <optional>

class QLabel;

class CPandianView : public CReportView {
    Q_OBJECT
public:
    explicit CPandianView(QWidget* parent = nullptr);

    // The period dialog, then the list.
    void OnInitialUpdate();
    // The period dialog again; Cancel means all periods. The find dialog's condition stays.
    void OnSelectPeriod();
    void OnNewStocktaking();
    // The lines of the current row's stocktaking; nothing on the totals row or an empty list.
    void OnShowDetail();

    QLabel* periodLabel() const { return m_periodLabel; }

private:
    void setPeriod(const std::optional<ChosenPeriod>& period);

    QLabel* m_periodLabel = nullptr;
};
