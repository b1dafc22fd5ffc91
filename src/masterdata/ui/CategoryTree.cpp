/*
 * Rebuilds the tree from the database, asking for the children of 0 as the top level and then once
 * more for each top category.
 */
#include "masterdata/ui/CategoryTree.h"

#include "data/AdoConn.h"
#include "masterdata/Categories.h"

#include <QTreeWidget>

void fillCategoryTree(QTreeWidget* tree)
{
    // Signals stay off during the rebuild so that no selection handler sees a half-filled tree;
    // the caller therefore gets no signal from it.
    tree->blockSignals(true);
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("全部商品")});
    CAdoConn conn;
    for (const auto& top : categories::children(conn, 0)) {
        auto* item = new QTreeWidgetItem(root, {top.lei});
        item->setData(0, Qt::UserRole, top.quan);
        for (const auto& sub : categories::children(conn, top.leiid)) {
            auto* child = new QTreeWidgetItem(item, {sub.lei});
            child->setData(0, Qt::UserRole, sub.quan);
        }
        item->setExpanded(true);
    }
    root->setExpanded(true);
    tree->blockSignals(false);
}
