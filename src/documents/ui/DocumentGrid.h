#pragma once
// One lines grid of a document screen with its own totals row, built from
// the kind's columns: 序号, the hidden product id, then the kind's fields
// with their captions. The editor asks it which field a column shows.
#include "documents/DocKind.h"

#include <QWidget>

class QAbstractItemDelegate;
class QTableWidget;

namespace doc {
class DocumentSession;
}

class CDocumentGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoColumn = 0;    // 序号; "合 计:" on the totals row
    static constexpr int kIdColumn = 1;    // the product id, hidden
    static constexpr int kFirstField = 2;  // the kind's first column

    CDocumentGrid(const QList<doc::GridColumn>& columns, QWidget* parent = nullptr);

    QTableWidget* lines() const { return m_lines; }
    QTableWidget* totals() const { return m_totals; }
    // The grid column of a field; -1 when the kind shows no such column.
    int columnOf(const QString& field) const;
    // The field of a grid column; empty for 序号 and the id.
    QString fieldAt(int column) const;
    bool isEditableAt(int column) const;
    bool isProductColumn(int column) const;
    // What a cell of the field takes as it is typed or pasted: a figure of
    // `decimals` decimals (-1: any text), at most `maxLength` characters (0: no limit).
    void setCellRule(const QString& field, int decimals, int maxLength);
    // Hides or shows the field's column in the lines and the totals.
    void setFieldHidden(const QString& field, bool hidden);
    // Shows list `list` of the session's document: the lines as the session
    // renders them, editable cells where the kind allows it and the mode is
    // not read-only, and the quantity and amount totals.
    void fill(const doc::DocumentSession& s, int list);
    // Whether fill() is writing the cells (the editor ignores those changes).
    bool isFilling() const { return m_filling; }

private:
    QList<doc::GridColumn> m_columns;
    QTableWidget* m_lines;
    QTableWidget* m_totals;
    QAbstractItemDelegate* m_cells = nullptr;
    bool m_filling = false;
};
