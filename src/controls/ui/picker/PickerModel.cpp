/*
 * Holds the fetched rows of a picker list as ready-made texts and hands them to the view. load
 * starts again at page 0 inside a model reset; later the view asks canFetchMore and fetchMore,
 * which append pages as inserted rows. m_rows and m_ticked grow together and share their row
 * index. The blank row of an empty list exists in rowCount only, so code that takes a row from the
 * view must check it against m_rows.
 */
#include "controls/ui/picker/PickerModel.h"
#include "controls/ListSpec.h"

#include <QRegularExpression>

namespace {
const QString kTick = QStringLiteral("√");

// Quantities and amounts as the grid shows them: no trailing zeros.
QString cellText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Four decimals are always written first, so only zeros after the point can go: 100
        // becomes "100.0000" and then "100", 12.5 becomes "12.5000" and then "12.5".
        return QString::number(v.toDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    default:
        break;
    }
    QString s = v.toString();
    // Exact numerics arrive as text on PostgreSQL ("12.5000").
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    // The decimal test guards whole numbers: without it a text "100" would be cut to "1".
    if (decimal.match(s).hasMatch())
        s.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return s;
}
}

void PickerModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_ticked.clear();
    m_more = false;
    m_pages = 0;
    endResetModel();
}

bool PickerModel::load(CAdoConn& conn, const picker::KindDef* k, const PagedQuery& query)
{
    // One reset around the first page: the blank row of an empty list never
    // stands between the old rows and the new.
    beginResetModel();
    // Connection and kind are kept as pointers for the later pages, so both must outlive the
    // scrolling. The page count must be 0 before fetchPage, which passes it on as the page to
    // read.
    m_conn = &conn;
    m_kind = k;
    m_query = query;
    m_rows.clear();
    m_ticked.clear();
    m_pages = 0;
    m_more = false;
    const bool ok = k ? fetchPage(false) : true;
    endResetModel();
    return ok;
}

bool PickerModel::fetchPage(bool announce)
{
    CRecordset rs = ::fetchPage(*m_conn, m_query, m_pages, picker::kPageSize);
    if (!rs.IsOpen()) {
        m_error = m_conn->lastError();
        // Stops the view from asking for the failed page again; a new load starts over.
        m_more = false;
        return false;
    }
    ++m_pages;
    // A full page suggests more. If the rows end exactly at a page's end, one further fetch finds
    // none and clears the flag.
    m_more = rs.GetRecordCount() == picker::kPageSize;
    // Leaves before beginInsertRows, whose last row would otherwise lie before its first.
    if (rs.GetRecordCount() == 0)
        return true;
    QVector<int> cols;
    // Slot 0 is the key and the grid columns follow, so view column c reads slot c - 1. A column
    // without a field gets -1 and an empty text.
    cols << rs.columnIndex(m_kind->key);
    for (const picker::Column& c : m_kind->grid)
        cols << (c.field.isEmpty() ? -1 : rs.columnIndex(c.field));
    const int first = m_rows.size();
    if (announce)
        beginInsertRows({}, first, first + rs.GetRecordCount() - 1);
    for (int r = 0; r < rs.GetRecordCount(); ++r) {
        QStringList row;
        for (int c : cols)
            row << (c < 0 ? QString() : cellText(rs.at(r, c)));
        m_rows << row;
        m_ticked << false;
    }
    if (announce)
        endInsertRows();
    return true;
}

int PickerModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A kind's empty list shows one empty row under its titles.
    return m_rows.isEmpty() && m_kind ? 1 : int(m_rows.size());
}

int PickerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_kind ? 0 : 2 + m_kind->grid.size();
}

QVariant PickerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};  // the blank row of an empty list too
    const int col = index.column();
    // The tick takes the place of the kind's first grid column, grid[0].
    const bool tickColumn = m_kind->ticks && col == 2;
    if (role == Qt::DisplayRole) {
        if (col == 0)
            return QString::number(index.row() + 1);
        if (tickColumn)
            return m_ticked[index.row()] ? kTick : QString();
        return m_rows[index.row()].value(col - 1);
    }
    if (role == Qt::TextAlignmentRole) {
        if (col == 0 || (col >= 2 && m_kind->grid[col - 2].centred))
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        const bool left = col < 2 || m_kind->grid[col - 2].left;
        return int((left ? Qt::AlignLeft : ListColumn::general(data(index, Qt::DisplayRole).toString())) | Qt::AlignVCenter);
    }
    return {};
}

QVariant PickerModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || !m_kind)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return m_kind->serialHeader;
        if (section >= 2 && section - 2 < m_kind->grid.size())
            return m_kind->grid[section - 2].header;
        return QString();
    }
    // The serial title too stands as the kind's titles do ("  序号" at the left, with its blanks).
    if (role == Qt::TextAlignmentRole)
        return int((m_kind->centredHeaders ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

bool PickerModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && m_more; }

void PickerModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        fetchPage(true);
}

// An empty key also answers for the blank row, which callers use to tell that nothing can be
// chosen.
QString PickerModel::keyAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].value(0) : QString(); }

void PickerModel::setTicked(int row, bool on)
{
    if (row < 0 || row >= m_ticked.size())
        return;
    m_ticked[row] = on;
    emit dataChanged(index(row, 2), index(row, 2));
}

void PickerModel::setAllTicked(bool on)
{
    // Reaches the rows fetched so far; a page appended later arrives unticked.
    m_ticked.fill(on);
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 2), index(m_rows.size() - 1, 2));
}

QStringList PickerModel::tickedKeys() const
{
    QStringList out;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_ticked[r])
            out << m_rows[r].value(0);
    return out;
}
