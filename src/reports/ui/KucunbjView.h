#pragma once
// "库存报警": the products at or below the account's stock alarm threshold
// over all warehouses or one, with the "  合计:" of their stock and value;
// the threshold set in its dialog (first at opening when the account has
// none), a product's movement detail and the export of the whole list.
#include "reports/ui/ReportView.h"

class QPushButton;

class CKucunbjView : public CReportView {
    Q_OBJECT
public:
    explicit CKucunbjView(QWidget* parent = nullptr);

    // The books test and the threshold (its dialog when none is stored), then
    // the list; the screen closes when either fails or the dialog is cancelled.
    void OnInitialUpdate();

    void OnChooseWarehouse();
    // The products of warehouse `ckid` (0: all); an id the account does not have changes nothing.
    void chooseWarehouse(qint64 ckid);
    qint64 warehouse() const { return chosenWarehouse(); }
    // The threshold dialog; the list is read again whether or not it was confirmed.
    void OnAlarmSettings();
    void OnShowDetail() { openMovementDetail(); }
    int threshold() const { return m_baojing; }

    // The threshold dialog, replaceable by tests: the value stored, nothing when cancelled.
    std::function<std::optional<int>()> askThreshold;

    QPushButton* detailButton() const { return m_detail; }

private:
    ListSpec currentSpec() const;

    int m_baojing = 1;
    QPushButton* m_detail = nullptr;
};
