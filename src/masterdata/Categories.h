#pragma once
// The category tree of an account (dian.lei). A category has its level
// (jishu, 1 at the top), its parent (suoyin, 0 at the top), its id path
// (xulie, "/5/12") and its name path (quan, " Food/Fruit": one blank, then the
// names from the top down). A subtree is every row whose id path is the
// category's own or begins with it followed by "/"; never a substring match.
//
// Every write is one unit of work with its log row, tests the operate right
// on "商品类别设置" and shows its refusal through the prompt.
#include "data/AdoConn.h"
#include <QList>
#include <QString>
#include <optional>

namespace categories {

struct Category {
    qint64 leiid = 0;
    int jishu = 0;
    qint64 suoyin = 0;
    QString lei;
    QString xulie;
    QString quan;
};

// The children of `parentId` (0: the top level), in key order.
QList<Category> children(CAdoConn& conn, qint64 parentId);
std::optional<Category> byId(CAdoConn& conn, qint64 leiid);
std::optional<Category> byPath(CAdoConn& conn, const QString& quan);

// The refusal text for a name typed for a category, or empty.
QString nameProblem(const QString& name);

// The refusal of adding `name` under `parentId` (a sibling of that name
// exists), or empty; asked before any question about the add.
QString addProblem(CAdoConn& conn, qint64 parentId, const QString& name);

// The stored name path of a category named `name` below `parentQuan`
// (empty parent: top level).
QString pathOf(const QString& parentQuan, const QString& name);

// Adds `name` under `parentId` (0: top level). With `copyChildrenOf` set, the
// direct children of that category are created under the new one (names only).
// Returns the new id, 0 after a refusal or failure (already shown).
qint64 add(CAdoConn& conn, qint64 parentId, const QString& name, qint64 copyChildrenOf = 0);

// Gives the category a new name and rewrites the name paths of its subtree.
bool rename(CAdoConn& conn, qint64 leiid, const QString& name);

// Deletes a category that no product names and that has no children.
bool remove(CAdoConn& conn, qint64 leiid);

// Filter fragment "<leiidColumn> IN (subtree of the category with path quan)"
// with its placeholders bound into `sql`; `quan` is a stored name path.
QString subtreeCondition(const QString& leiidColumn, const QString& quanPlaceholder);

}
