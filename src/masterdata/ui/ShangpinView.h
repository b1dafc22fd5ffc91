#pragma once
// "商品信息": the product list on the shared list frame, with the two-level
// category tree on the left (a category shows its whole subtree), add, copy,
// edit, delete and batch delete, the category settings, and the Excel export
// and import.
#include <QList>
#include <QWidget>
class CListFrame;
class QTreeWidget;
class QTreeWidgetItem;
class QCheckBox;

class CShangpinView : public QWidget {
    Q_OBJECT
public:
    explicit CShangpinView(QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
    QTreeWidget* tree() const { return m_tree; }
    QCheckBox* batchBox() const { return m_batch; }
    // The spids ticked in batch mode.
    QList<qint64> tickedIds() const;
    void setTicked(int pageRow, bool ticked);
public Q_SLOTS:
    void BuildCategoryTree();
    void OnAddRecord();
    void OnCopyAdd();
    void OnEditRecord();
    void OnDeleteRecord();
    void OnCategorySettings();
    void OnImportExcel();
    void OnSelchangedTree(QTreeWidgetItem* item);

private:
    qint64 currentSpid() const;
    void openDialog(const QString& mode, qint64 spid, bool copy);
    CListFrame* m_frame;
    QTreeWidget* m_tree;
    QCheckBox* m_batch;
    QString m_category;  // " Food/Fruit" when one is chosen in the tree
    QList<qint64> m_ticked;
};
