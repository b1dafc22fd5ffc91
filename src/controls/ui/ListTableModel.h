#pragma once
// The grid model of a list screen: the page on screen (numbered from 1 in a
// first column "序号"), then, where the list has one, the totals row
// "  合计:" with the sums of the whole filter (empty until they are counted);
// a list without one may show a blank row while it is empty.
#include "controls/ListPager.h"
#include "controls/ListSpec.h"

#include <QAbstractTableModel>

class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListTableModel(const ListSpec& spec, const ListPager& pager, QObject* parent = nullptr);

    // Re-reads the pager's page and totals.
    void reload();
    // Re-reads the totals alone (they came after the page): the rows, the
    // selection and the current cell stay.
    void totalsChanged();
    // Page row of a grid row (-1 for the totals row).
    int pageRow(int gridRow) const { return gridRow < m_rows ? gridRow : -1; }
    int specColumn(int gridColumn) const { return gridColumn - (m_spec.numbered ? 1 : 0); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    static QString formatted(const QVariant& v, ListColumn::Format f);

private:
    bool blankRow() const;  // the one empty row of an empty list that has one
    const ListSpec& m_spec;
    const ListPager& m_pager;
    QVector<int> m_map;  // spec column -> page column
    int m_rows = 0;
};
