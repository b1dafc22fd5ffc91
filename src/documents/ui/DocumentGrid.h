#pragma once
// One lines grid of a document screen with its own totals row, built from
// the kind's columns: 序号, the hidden product id, then the kind's fields
// with their captions. The editor asks it which field a column shows.
//
// Its cells are edited alike on every screen: typing over a selected cell
// that may be edited opens it with what was typed, as a double click or F2
// opens it with its text selected; Tab and Shift+Tab in an open cell go on
// to the next (previous) cell that may be edited, and from the last one to
// the next control.
#include "documents/DocKind.h"

#include <QWidget>
#include <functional>

class QAbstractItemDelegate;
class QFont;
class QModelIndex;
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
    static constexpr int kNoColumnTwips = 800;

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
    // The face of the cells' editors, where the screen gives them one of their own.
    void setEditorFont(const QFont& font);
    // Hides or shows the field's column in the lines and the totals.
    void setFieldHidden(const QString& field, bool hidden);
    // Shows list `list` of the session's document: the lines as the session
    // renders them, editable cells where the kind allows it and the mode is
    // not read-only, and the quantity and amount totals.
    void fill(const doc::DocumentSession& s, int list);
    // Whether fill() is writing the cells (the editor ignores those changes).
    bool isFilling() const { return m_filling; }
    // Whether cells open at all (a shown document's do not).
    void setEditable(bool editable);
    // Why a cell of an editable column may not be edited now (empty: it may).
    // Asked before a cell opens, however it was asked to: the answer is shown
    // and the cell stays shut; Tab passes such a cell by.
    void setEditRefusal(std::function<QString(int row, int column)> refusal) { m_refusal = std::move(refusal); }

private:
    friend class GridLines;
    QString refusalAt(int row, int column) const;
    bool mayEdit(int row, int column) const;
    // The cell after `from` in reading order (before it, backwards) that
    // may be edited; invalid when none.
    QModelIndex nextEditable(const QModelIndex& from, bool forward) const;

    QList<doc::GridColumn> m_columns;
    QTableWidget* m_lines;
    QTableWidget* m_totals;
    QAbstractItemDelegate* m_cells = nullptr;
    bool m_filling = false;
    std::function<QString(int, int)> m_refusal;
};
