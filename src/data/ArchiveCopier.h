#pragma once
// Copies one account's rows of every archived store table into a new closing
// archive (a SQLite file), group by group in the fixed order of the closing.
//
// The copy is all or nothing: it is written to "<target>.part" in one
// transaction and renamed to the target only when every table is in; on any
// error (or when the progress callback asks to stop) the partial file is
// removed and the target does not exist. Rows stream from the source; no
// table is held in memory. NULL is copied as NULL, keys as they are.
#include "data/AdoConn.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace archive {

struct CopyTable {
    QString table;
    QString orderKey;
    bool counted = false;       // its rows make up the group's progress range
    bool firstRowOnly = false;  // the account's first row only
    QStringList skip;           // columns left to the archive's defaults
};

struct CopyGroup {
    QString name;  // e.g. "ArchiveProductTables"
    QList<CopyTable> tables;
};

// The groups in the order the closing runs them.
const QList<CopyGroup>& copyGroups();
// What the closing's progress window says while a group is copied.
QString stepText(const QString& group);

// group: the group running; done/total: its counted rows copied so far and
// in all. Return false to stop the copy (it then fails and leaves nothing).
using Progress = std::function<bool(const QString& group, qint64 done, qint64 total)>;
// Runs on the archive's connection (named `target`) after the last group,
// before the archive commits: what else the archive holds of the same moment.
using LastStep = std::function<bool(const QString& target, QString* error)>;

class ArchiveCopier {
public:
    // Copies the rows of `source.userId()` (the signed-in account by default).
    explicit ArchiveCopier(CAdoConn& source) : m_source(source) {}

    // `targetPath` must not exist yet. A copy run inside a unit of work on
    // the source reads in that unit.
    bool copy(const QString& targetPath, const Progress& progress, QString* error, const LastStep& last = {});

    // Rows written per archive table by the last copy (the fixed partner row
    // included in "danwei").
    const QHash<QString, qint64>& copiedRows() const { return m_rows; }
    // The last copy failed because the archive file could not be opened
    // (a folder that cannot be written, say): its error is the database's.
    bool targetUnreachable() const { return m_unreachable; }

private:
    bool copyGroups(const QString& target, const Progress& progress, const LastStep& last, QString* error);
    bool copyTable(const QString& target, const CopyTable& t, const QString& group, qint64* done, qint64 total,
                   const Progress& progress, QString* error);
    bool addSharedPartnerRow(const QString& target, QString* error);
    // Keeps the archive's index statements and drops the indexes until the rows are in.
    bool setIndexesAside(const QString& target, QString* error);

    CAdoConn& m_source;
    QHash<QString, qint64> m_rows;
    QStringList m_indexes;
    bool m_unreachable = false;
};
}
