#include "data/StatementJournal.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"

#include <QSqlQuery>

namespace {
// temp_store decides where a unit's statement journals go when it begins; no
// temporary table is ever made on the store, so changing it resets nothing.
bool setTempStore(const QString& name, const char* where)
{
    QSqlQuery q(Database::connection(name));
    return q.exec(QStringLiteral("PRAGMA temp_store=") + QLatin1String(where));
}
}

StatementJournalInMemory::StatementJournalInMemory(AdoConnBase& conn)
{
    const QString name = conn.connectionName();
    if (conn.engine() != Engine::SQLite || UnitOfWork::inUnit(name))
        return;
    if (!conn.isConnected())
        conn.Connect();
    if (conn.isConnected() && setTempStore(name, "MEMORY"))
        m_name = name;
}

StatementJournalInMemory::~StatementJournalInMemory()
{
    if (!m_name.isEmpty() && Database::isOpen(m_name))
        setTempStore(m_name, "DEFAULT");
}
