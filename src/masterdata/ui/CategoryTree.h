#pragma once
// The two-level category tree beside a product list: the root "全部商品",
// the top categories and their children, each item holding its name path
// (empty on the root) in Qt::UserRole.
class QTreeWidget;

void fillCategoryTree(QTreeWidget* tree);
