#pragma once
// "库存盘点明细": the lines of the one stocktaking handed over by the
// stocktaking list (its number and label in theApp's open request), by
// category, search or find dialog, sorted by a product column, with the
// totals of quantities and amounts; the stocktaking document itself opened
// read-only; the export of the lines.
#include "reports/ui/ReportView.h"

class QLabel;

class CPandianMxView : public CReportView {
    Q_OBJECT
public:
    explicit CPandianMxView(QWidget* parent = nullptr);

    void OnInitialUpdate();
    // The stocktaking in "view" through its kind's command; the row plays no part.
    void OnViewDocument();

    QString number() const { return m_number; }
    QLabel* documentLabel() const { return m_label; }

private:
    CPandianMxView(const QString& number, const QString& label, QWidget* parent);

    QString m_number;
    QLabel* m_label = nullptr;
};
