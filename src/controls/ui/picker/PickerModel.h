#pragma once
// The rows of one picker list: fetched a page at a time as the view scrolls,
// with the serial number in column 0, the key in column 1 and the kind's
// columns (and, for products, the tick) from column 2. An empty list shows
// one empty row.
#include "controls/picker/PickerKinds.h"
#include "data/AdoConn.h"

#include <QAbstractTableModel>
#include <QVector>

class PickerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PickerModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows the first page of `query` for kind `k`; false (and lastError) on a database error.
    bool load(CAdoConn& conn, const picker::KindDef* k, const PagedQuery& query);
    void clear();
    QString lastError() const { return m_error; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QString keyAt(int row) const;
    bool isTicked(int row) const { return m_ticked.value(row); }
    void setTicked(int row, bool on);
    void setAllTicked(bool on);
    QStringList tickedKeys() const;  // in row order

private:
    // Appends the next page; `announce`: as inserted rows (else inside a reset).
    bool fetchPage(bool announce);

    CAdoConn* m_conn = nullptr;
    const picker::KindDef* m_kind = nullptr;
    PagedQuery m_query;
    int m_pages = 0;
    bool m_more = false;
    QVector<QStringList> m_rows;  // key, then one text per grid column
    QVector<bool> m_ticked;
    QString m_error;
};
