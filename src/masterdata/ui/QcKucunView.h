#pragma once
// "期初商品库存": the opening stock of every product, overall or in one chosen
// warehouse, beside the category tree; "修改期初" (or a double click) opens
// the opening stock editor while the books are closed.
#include <QWidget>

class CListFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CQcKucunView : public QWidget {
    Q_OBJECT
public:
    explicit CQcKucunView(QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
    QTreeWidget* tree() const { return m_tree; }
    QLabel* warehouseLabel() const { return m_warehouse; }
    qint64 warehouse() const { return m_ckid; }

public Q_SLOTS:
    void OnEditOpening();
    void OnChooseWarehouse();
    void OnShowAll();
    void OnSelchangedTree(QTreeWidgetItem* item);

private:
    void showWarehouse(qint64 ckid, const QString& label);
    void applyDisplaySwitches();
    CListFrame* m_frame;
    QTreeWidget* m_tree;
    QLabel* m_warehouse;
    qint64 m_ckid = 0;  // 0: all warehouses
};
