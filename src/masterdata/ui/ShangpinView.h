#pragma once
// "商品信息": the product list on the shared list frame, with the two-level
// category tree on the left (a category shows its whole subtree), add, copy,
// edit, delete and batch delete (ticks in the first column), the category
// settings, the Excel export and import behind "▲导出/导入" (F12), and the
// optional columns switched in the display settings.
#include "app/ui/ChildFrame.h"

#include <QList>
#include <QWidget>
class CListFrame;
class QTreeWidget;
class QTreeWidgetItem;
class QCheckBox;
class QMenu;
class QPushButton;

class CShangpinView : public QWidget, public CScreenView {
    Q_OBJECT
public:
    explicit CShangpinView(QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
    QTreeWidget* tree() const { return m_tree; }
    QCheckBox* batchBox() const { return m_batch; }
    QCheckBox* selectAllBox() const { return m_selectAll; }
    QMenu* exportImportMenu() const { return m_menu; }
    // The spids ticked in batch mode, in the order they were ticked.
    QList<qint64> tickedIds() const { return m_ticked; }
    bool isTicked(int pageRow) const;

    void deleteKey() override { OnDeleteRecord(); }
    void exportKey() override { OnExportImportMenu(); }

public Q_SLOTS:
    void BuildCategoryTree();
    void OnAddRecord();
    void OnCopyAdd();
    void OnEditRecord();
    void EditSelectedProduct();
    void OnDeleteRecord();
    void OnCategorySettings();
    void OnBatchDeleteMode(bool on);
    void OnSelectAll(bool on);
    void OnClickGrid(int pageRow);
    void OnExportImportMenu();
    // Writes every product of the filter into a new workbook; the file, or
    // empty after a refusal or failure.
    QString OnExportExcel(bool openAfterwards = true);
    void OnImportExcel();
    void OnSelchangedTree(QTreeWidgetItem* item);

private:
    // The product of the current row; with none chosen, the first row's.
    int chosenRow() const;
    qint64 spidAt(int pageRow) const;
    void openDialog(const QString& mode, qint64 spid, bool copy);
    void applyColumnSwitches();
    CListFrame* m_frame;
    QTreeWidget* m_tree;
    QCheckBox* m_batch;
    QCheckBox* m_selectAll;
    QPushButton* m_menuButton;
    QMenu* m_menu;
    QString m_category;  // " Food/Fruit" when one is chosen in the tree
    QList<qint64> m_ticked;
};
