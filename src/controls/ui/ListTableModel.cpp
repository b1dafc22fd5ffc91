/*
 * Presents one page of the pager's rows to a Qt view, with a number column in front and totals
 * rows below where the spec asks for them. Cells are read from the pager at the moment the view
 * asks, while the row count and column map are those taken by the last reload(). So reload() has
 * to follow every change of the pager's page, before the view asks for cells again. Totals that
 * arrive later need only totalsChanged(), which keeps the view's selection and scroll position.
 */
#include "controls/ui/ListTableModel.h"

#include "data/Dialect.h"
#include "data/Money.h"

#include <QColor>

ListTableModel::ListTableModel(const ListSpec& spec, const ListPager& pager, QObject* parent)
    : QAbstractTableModel(parent), m_spec(spec), m_pager(pager)
{
}

void ListTableModel::reload()
{
    beginResetModel();
    m_map.clear();
    // Entry i holds the pager's column for spec column i, so data() need not look fields up by
    // name for each cell.
    for (const ListColumn& c : m_spec.columns)
        m_map.append(m_pager.columnIndex(c.field));
    m_rows = int(m_pager.rows().size());
    endResetModel();
}

void ListTableModel::totalsChanged()
{
    if (m_spec.totalsRow)
        Q_EMIT dataChanged(index(m_rows, 0), index(rowCount() - 1, columnCount() - 1));
}

int ListTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (blankRow())
        return 1;
    // A page of 20 rows with both flags gives 22: row 20 is the subtotal, row 21 the grand total.
    // The subtotal flag alone adds nothing.
    return m_rows + (m_spec.totalsRow ? 1 : 0) + (m_spec.totalsRow && m_spec.pageSubtotalRow ? 1 : 0);
}

bool ListTableModel::blankRow() const { return m_rows == 0 && m_spec.blankRowWhenEmpty && !m_spec.totalsRow; }

int ListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_spec.columns.size()) + (m_spec.numbered ? 1 : 0);
}

QString ListTableModel::formatted(const QVariant& v, ListColumn::Format f)
{
    if (v.isNull())
        return {};
    switch (f) {
    case ListColumn::Money: return QString::asprintf("%2.2f", v.toDouble());
    case ListColumn::Integer: return QString::number(v.toLongLong());
    // Negative zero equals 0 here and so shows without a sign; 15 digits hide binary noise, so 0.1
    // + 0.2 shows as 0.3.
    case ListColumn::Number: return v.toDouble() == 0 ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 15);
    case ListColumn::Time: return dialect::timeText(v);
    case ListColumn::Date: return dialect::dateText(v);
    case ListColumn::Text: break;
    }
    return v.toString();
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = specColumn(index.column());
    // Must come before the totals test: with no rows, row 0 would otherwise count as a totals row.
    if (blankRow())
        return {};
    const bool totals = r >= m_rows;
    const bool subtotal = totals && m_spec.pageSubtotalRow && r == m_rows;
    if (role == Qt::BackgroundRole && totals && c >= 0)
        return subtotal ? QColor(236, 247, 255) : QColor(250, 240, 230);
    // The row number and the totals stand centred, the cells as their column says.
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment a = c < 0 || totals ? Qt::Alignment(Qt::AlignCenter) : m_spec.columns[c].align;
        // Asks this method again for the display text, which returns below and so cannot recurse
        // further.
        if (!a)  // ListColumn::kGeneral
            a = ListColumn::general(index.data(Qt::DisplayRole).toString());
        return int(a | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (c < 0) {
        if (!totals)
            return QString::number(r + 1);
        if (!m_spec.pageSubtotalRow)
            return QStringLiteral("  合计:");
        return subtotal ? QStringLiteral("  小计:") : QStringLiteral("  总计:");
    }
    const ListColumn& col = m_spec.columns[c];
    if (totals) {
        if (!col.sum)
            return QString();
        double sum = 0;
        if (subtotal) {
            // A reversed row counts 0, as in the whole filter's totals.
            const int pc = m_map.value(c, -1);
            const int hong = m_spec.reversedField.isEmpty() ? -1 : m_pager.columnIndex(m_spec.reversedField);
            // Amounts 5, 3 (reversed) and 2 give 7. A field the pager lacks leaves the sum at 0.
            for (int i = 0; pc >= 0 && i < m_rows; ++i)
                if (hong < 0 || m_pager.rows()[i][hong].toInt() != 1)
                    sum += m_pager.rows()[i][pc].toDouble();
        } else {
            // Blank until the count arrives, so that no false zero shows; the subtotal needs only
            // the page and shows at once.
            if (!m_pager.totalsKnown())
                return QString();
            sum = m_pager.total(col.field).toDouble();
        }
        if (col.totalDecimals >= 0)
            return QString::number(sum, 'f', col.totalDecimals);
        // Without its own decimals, an integer column's total takes the money form: 12 shows as
        // 12.00.
        return formatted(sum, col.format == ListColumn::Number ? ListColumn::Number : ListColumn::Money);
    }
    const int pc = m_map.value(c, -1);
    if (pc < 0)
        return {};
    const QVariant& v = m_pager.rows()[r][pc];
    // The edit role hands out the raw value with its type, the display role its text.
    return role == Qt::EditRole ? v : QVariant(formatted(v, col.format));
}

QVariant ListTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const int c = specColumn(section);
    return c < 0 ? QStringLiteral("序号") : m_spec.columns.value(c).caption;
}
