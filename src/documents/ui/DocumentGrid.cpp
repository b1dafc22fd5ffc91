#include "documents/ui/DocumentGrid.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"

#include "app/Prompt.h"
#include "controls/ListSpec.h"
#include "controls/Twips.h"
#include "controls/ui/FilteredEdits.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QFont>
#include <QStyledItemDelegate>
#include <optional>
#include <QTableWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// The in-grid editor of a cell: a figure box that admits only a number of
// its column's decimals, or a text box as long as its column.
class CellEditorDelegate : public QStyledItemDelegate {
public:
    struct Rule {
        int decimals = -1;
        int maxLength = 0;
        bool readOnly = false;  // shows the text, takes no edit
    };
    using QStyledItemDelegate::QStyledItemDelegate;
    QHash<int, Rule> rules;  // by grid column
    std::optional<QFont> font;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (w && font)
            w->setFont(*font);
        auto* edit = qobject_cast<QLineEdit*>(w);
        const auto it = rules.constFind(index.column());
        if (!edit || it == rules.cend())
            return w;
        edit->setReadOnly(it->readOnly);
        if (it->decimals >= 0)
            edit->setValidator(new NumberTextValidator(it->decimals, edit));
        if (it->maxLength > 0)
            edit->setMaxLength(it->maxLength);
        return w;
    }
    // The cell's text arrives whole and selected, so typing replaces it: also
    // when the line is worked out again under an open editor (Tab from the
    // cell before), which puts the text back and would leave the cursor at its end.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->selectAll();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto it = rules.constFind(index.column());
        if (it == rules.cend() || !it->readOnly)
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

}

// The lines: a cell opens only when it may be edited now, and Tab in an open
// cell goes on to the next cell that may be edited. (Qt's own Tab goes to the
// next cell of any kind, so that a read-only cell between two figures, such
// as a sale's retail price, took the focus out of the grid at the next Tab.)
class GridLines : public QTableWidget {
public:
    GridLines(int rows, int columns, CDocumentGrid* grid) : QTableWidget(rows, columns, grid), m_grid(grid) {}

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const bool asked = trigger == AllEditTriggers || (trigger & editTriggers());
        if (asked && index.isValid() && m_grid->isEditableAt(index.column()))
            if (const QString why = m_grid->refusalAt(index.row(), index.column()); !why.isEmpty()) {
                prompt::warning(why);
                return true;  // answered: a key typed over it searches nothing
            }
        return QTableWidget::edit(index, trigger, event);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
            QTableWidget::closeEditor(editor, hint);
            return;
        }
        // What was typed is committed already; the editor sits over its cell.
        const QModelIndex from = indexAt(editor->geometry().center());
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const bool forward = hint == QAbstractItemDelegate::EditNextItem;
        const QModelIndex next = m_grid->nextEditable(from, forward);
        if (!next.isValid()) {
            focusNextPrevChild(forward);
            return;
        }
        setCurrentIndex(next);
        QTableWidget::edit(next);
    }

private:
    CDocumentGrid* m_grid;
};

namespace {
// The background of the totals row's cells.
const QColor kTotalsShade(250, 240, 230);

// Names, codes and item numbers read from the left; the origin, notes and
// account names stand as a plain grid has them (a number at the right, a
// text at the left); row numbers, categories, specifications, units and
// figures are centred.
Qt::Alignment standing(const QString& field, const QString& text)
{
    static const QStringList left{QStringLiteral("spming"), QStringLiteral("bianma"), QStringLiteral("huohao"),
                                  QStringLiteral("account")};
    static const QStringList general{QStringLiteral("chandi"), QStringLiteral("beizhu"), QStringLiteral("accountName")};
    if (left.contains(field))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (general.contains(field))
        return ListColumn::general(text) | Qt::AlignVCenter;
    return Qt::AlignCenter;
}
}

CDocumentGrid::CDocumentGrid(const QList<doc::GridColumn>& columns, QWidget* parent) : QWidget(parent), m_columns(columns)
{
    const int count = kFirstField + int(columns.size());
    QStringList headers{QStringLiteral("序号"), QString()};
    for (const doc::GridColumn& c : columns)
        headers << c.caption;
    m_lines = new GridLines(0, count, this);
    m_lines->setHorizontalHeaderLabels(headers);
    m_lines->verticalHeader()->hide();
    m_lines->setToolTip(QStringLiteral("双击选中编辑,按Delete键删除"));
    m_totals = new QTableWidget(1, count, this);
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row, never hidden behind a scroll bar of its own: it scrolls with the lines.
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setFixedHeight(m_totals->verticalHeader()->defaultSectionSize() + 2 * m_totals->frameWidth());
    m_totals->setItem(0, kNoColumn, new QTableWidgetItem(QStringLiteral("合 计:")));
    for (int c = kIdColumn; c < count; ++c) {
        auto* it = new QTableWidgetItem;
        it->setBackground(kTotalsShade);
        m_totals->setItem(0, c, it);
    }
    for (int c = kNoColumn; c < count; ++c)
        m_totals->item(0, c)->setTextAlignment(Qt::AlignCenter);
    setEditable(true);
    m_lines->setItemDelegate(m_cells = new CellEditorDelegate(m_lines));
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].textOnly)
            static_cast<CellEditorDelegate*>(m_cells)->rules.insert(kFirstField + i, {-1, 0, true});
    m_lines->setColumnHidden(kIdColumn, true);
    m_totals->setColumnHidden(kIdColumn, true);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].hidden) {
            m_lines->setColumnHidden(kFirstField + i, true);
            m_totals->setColumnHidden(kFirstField + i, true);
        }
    // Each column as wide as the kind gives it, 序号 as a unit's; the totals
    // stay under the columns they add up.
    m_lines->setColumnWidth(kNoColumn, twips::pixels(kNoColumnTwips));
    m_totals->setColumnWidth(kNoColumn, twips::pixels(kNoColumnTwips));
    for (int i = 0; i < columns.size(); ++i) {
        m_lines->setColumnWidth(kFirstField + i, twips::pixels(columns[i].twips));
        m_totals->setColumnWidth(kFirstField + i, twips::pixels(columns[i].twips));
    }
    connect(m_lines->horizontalHeader(), &QHeaderView::sectionResized, m_totals,
            [this](int column, int, int width) { m_totals->setColumnWidth(column, width); });

    connect(m_lines->horizontalScrollBar(), &QScrollBar::valueChanged, m_totals->horizontalScrollBar(), &QScrollBar::setValue);

    // While the lines show their vertical scroll bar, a gap as wide stands
    // right of the totals, so that both scroll sideways alike.
    auto* gap = new QWidget(this);
    gap->setFixedWidth(0);
    connect(m_lines->verticalScrollBar(), &QScrollBar::rangeChanged, gap, [this, gap](int min, int max) {
        gap->setFixedWidth(max > min ? m_lines->verticalScrollBar()->sizeHint().width() : 0);
    });
    auto* totalsRow = new QHBoxLayout;
    totalsRow->setContentsMargins(0, 0, 0, 0);
    totalsRow->setSpacing(0);
    totalsRow->addWidget(m_totals, 1);
    totalsRow->addWidget(gap);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_lines, 1);
    v->addLayout(totalsRow);
}

int CDocumentGrid::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return kFirstField + i;
    return -1;
}

QString CDocumentGrid::fieldAt(int column) const
{
    const int i = column - kFirstField;
    return i >= 0 && i < m_columns.size() ? m_columns[i].field : QString();
}

bool CDocumentGrid::isEditableAt(int column) const
{
    const int i = column - kFirstField;
    return i >= 0 && i < m_columns.size() && m_columns[i].editable;
}

bool CDocumentGrid::isProductColumn(int column) const
{
    const QString f = fieldAt(column);
    return !f.isEmpty() && doc::kProductColumns.contains(f) && !m_columns[column - kFirstField].textOnly;
}

void CDocumentGrid::setEditable(bool editable)
{
    m_lines->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
}

QString CDocumentGrid::refusalAt(int row, int column) const { return m_refusal ? m_refusal(row, column) : QString(); }

bool CDocumentGrid::mayEdit(int row, int column) const
{
    const QTableWidgetItem* it = m_lines->item(row, column);
    return it && (it->flags() & Qt::ItemIsEditable) && isEditableAt(column) && !m_lines->isColumnHidden(column)
           && refusalAt(row, column).isEmpty();
}

QModelIndex CDocumentGrid::nextEditable(const QModelIndex& from, bool forward) const
{
    if (!from.isValid())
        return {};
    const int columns = m_lines->columnCount(), cells = m_lines->rowCount() * columns, step = forward ? 1 : -1;
    for (int i = from.row() * columns + from.column() + step; i >= 0 && i < cells; i += step)
        if (mayEdit(i / columns, i % columns))
            return m_lines->model()->index(i / columns, i % columns);
    return {};
}

void CDocumentGrid::setCellRule(const QString& field, int decimals, int maxLength)
{
    if (const int c = columnOf(field); c >= 0)
        static_cast<CellEditorDelegate*>(m_cells)->rules.insert(c, {decimals, maxLength, false});
}

void CDocumentGrid::setEditorFont(const QFont& font) { static_cast<CellEditorDelegate*>(m_cells)->font = font; }

void CDocumentGrid::setFieldHidden(const QString& field, bool hidden)
{
    const int c = columnOf(field);
    if (c < 0 || m_columns[c - kFirstField].hidden)
        return;
    m_lines->setColumnHidden(c, hidden);
    m_totals->setColumnHidden(c, hidden);
}

void CDocumentGrid::fill(const doc::DocumentSession& s, int list)
{
    m_filling = true;
    const QList<doc::Line>& lines = s.document().list(list);
    m_lines->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const doc::Line& l = lines[r];
        const bool lineEditable = l.isFilled() && !s.isReadOnly();
        auto set = [&](int c, const QString& text, bool editable) {
            auto* it = new QTableWidgetItem(text);
            if (!editable)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            it->setTextAlignment(standing(fieldAt(c), text));
            if (l.flagged)
                it->setForeground(Qt::red);
            m_lines->setItem(r, c, it);
        };
        set(kNoColumn, QString::number(r + 1), false);
        set(kIdColumn, l.isProduct() ? QString::number(l.spid) : QString(), false);
        for (int i = 0; i < m_columns.size(); ++i)
            set(kFirstField + i, s.cellText(l, m_columns[i].field),
                lineEditable && (m_columns[i].editable || m_columns[i].textOnly));
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString& f = m_columns[i].field;
        if (m_columns[i].total || f == QLatin1String("shu") || f == QLatin1String("jine"))
            m_totals->item(0, kFirstField + i)->setText(doc::numberText(s.columnTotal(list, f)));
    }
    m_filling = false;
}
