#pragma once
// "库存状况": the current stock of every product over all warehouses or one,
// by category, search or find dialog, with the page's subtotal and the
// filter's total; a product's movement detail and its stock in every
// warehouse; the export of the whole list.
#include "reports/ui/ReportView.h"

class QMenu;
class QPushButton;

class CKucunView : public CReportView {
    Q_OBJECT
public:
    explicit CKucunView(QWidget* parent = nullptr);

    // The books test, then the first page; the screen closes when the books are not open.
    void OnInitialUpdate();

    void OnChooseWarehouse();
    // The figures of warehouse `ckid` (0: all); an id the account does not have changes nothing.
    void chooseWarehouse(qint64 ckid);
    qint64 warehouse() const { return chosenWarehouse(); }
    // The movement detail of the current row's product (first row when none is chosen).
    void OnShowDetail();
    // "仓库库存分布" of the current row's product; nothing on a totals row.
    void OnStockByWarehouse();

    QPushButton* detailButton() const { return m_detail; }
    QMenu* rowMenu() const { return m_menu; }

private:
    void showRowMenu(const QPoint& at);

    QPushButton* m_detail = nullptr;
    QMenu* m_menu = nullptr;
};
