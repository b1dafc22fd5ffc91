#pragma once
// What the stock and sales report screens add to the list frame: the books
// test at opening, the category tree beside the grid, the product columns
// switched by the settings group 'shangpin' (read again at every refresh),
// the cost columns an ordinary user does not see, and the warehouse choice
// with its caption in the top bar. A report screen derives from it, gives
// its ListSpec and adds its own buttons to frame().
#include "controls/ListSpec.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
struct ChosenPeriod;
struct ReportRequest;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CReportView : public QWidget {
    Q_OBJECT
public:
    explicit CReportView(const ListSpec& spec, QWidget* parent = nullptr);

    CListFrame* frame() const { return m_frame; }
    QTreeWidget* categoryTree() const { return m_tree; }
    QLabel* warehouseLabel() const { return m_warehouse; }

    // Re-reads the switches, counts again and shows the first page.
    virtual bool RefreshGrid();
    // Clears the filters, the category and the warehouse; the sort stays.
    void OnShowAll();

    // The period dialog, replaceable by tests; nothing when cancelled ("all periods").
    std::function<std::optional<ChosenPeriod>()> choosePeriod;

protected:
    // False, after showing `text` and closing the screen, when the books are not open.
    bool passBooksTest(const QString& text);
    // The category tree on the left: a category lists itself and its subtree
    // (`leiidColumn` is the product's category column of the query); the root
    // "全部商品" shows all.
    void addCategoryTree(const QString& leiidColumn);
    // Column switches (switch number from 1, field) and cost columns.
    void setSwitchedColumns(const QList<QPair<int, QString>>& columns) { m_switched = columns; }
    void setCostColumns(const QStringList& fields) { m_cost = fields; }
    // The warehouse caption in the top bar, reset to `allCaption` by OnShowAll().
    void addWarehouseCaption(const QString& allCaption);
    void setWarehouseCaption(const QString& caption);
    // The figures of warehouse `ckid` (0: all) through `spec`, with its
    // caption; false, changing nothing, for an id the account does not have.
    bool setWarehouse(qint64 ckid, const ListSpec& spec);
    qint64 chosenWarehouse() const { return m_ckid; }
    // The stock movement of the current row's product (first row when none
    // is chosen) in the warehouse in force, after the right test and the
    // period dialog; nothing on a totals row or an empty list. A report with
    // a period of its own hands that over instead of asking (`period`).
    void openMovementDetail();
    void openMovementDetail(const std::function<std::optional<ChosenPeriod>()>& period);
    // The sales lines of the current row's `field` (first row when none is
    // chosen), handed over in `r` as its `id`, after the period dialog
    // (Cancel: every period); nothing on a totals row or an empty list.
    void openRowSalesLines(ReportRequest r, qint64 ReportRequest::*id, const QString& field);
    // The current row's `field` as an id (first row when none is chosen); 0
    // on a totals row or in an empty list.
    qint64 currentRowId(const QString& field);
    // Called by "显示全部" before the list is read again: the screen's own state goes back.
    std::function<void()> onResetScope;

private:
    void applyColumnRules();
    void categoryChosen(QTreeWidgetItem* item);

    CListFrame* m_frame = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_warehouse = nullptr;
    QString m_allWarehouses;
    qint64 m_ckid = 0;
    QString m_leiidColumn;
    QList<QPair<int, QString>> m_switched;
    QStringList m_cost;
};

// The period label's text for the period dialog's answer: the period as the
// dialog chose it (a month or a range of days), `none` when it was cancelled.
QString periodLabelText(const std::optional<ChosenPeriod>& chosen, const QString& none);
