#pragma once
// What makes the generator's big loads fast, without changing a row of what
// they write:
//   - LoadSettings: on SQLite no journal and no syncs while the store is
//     generated (a failed generation leaves a store to throw away anyway),
//     the files' own modes again when it is done;
//   - loadSearched: the rows of a table with search indexes (products,
//     partners) go in without their per-row triggers, and the piece index,
//     the piece counts and the trigram index are then built from the whole
//     table in one sorted pass each, by the same statements that fill them
//     when the program creates them.
#include "data/AdoConn.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace storegen {

class LoadSettings {
public:
    explicit LoadSettings(CAdoConn& conn);
    ~LoadSettings();  // restores the modes it changed
    LoadSettings(const LoadSettings&) = delete;
    LoadSettings& operator=(const LoadSettings&) = delete;

private:
    QString m_connection;
    QStringList m_restore;  // the statements that put the modes back
};

// Runs `load`, which inserts `rows` rows into the store table `table`. When
// they are at least as many as the table held before (any account), its
// search indexes are rebuilt after the load instead of kept row by row.
bool loadSearched(CAdoConn& conn, const QString& table, qint64 rows, const std::function<bool()>& load, QString* error);
}
