/*
 * Answers whether the account's books are open and takes the account lock, shared for writers and
 * exclusive for a closing. Both sides must use the same key pair, kLockClass and userid, or they
 * would not block each other.
 */
#include "masterdata/Books.h"
#include "data/UnitOfWork.h"

namespace books {
QString openTest()
{
    return QStringLiteral("(SELECT count(*) FROM dian.kaizhang WHERE kai=:books_open AND userid=:userid)");
}

bool areOpen(CAdoConn& conn, bool* ok)
{
    // count(*) yields a row even when nothing matches, so an invalid value means the query failed,
    // while 0 means the books are not open.
    const QVariant v = conn.Scalar(Sql(QStringLiteral("SELECT ") + openTest() + QStringLiteral(" WHERE :userid=:userid"))
                                       .bind("books_open", kOpenMark));
    if (ok)
        *ok = v.isValid();
    return v.toLongLong() > 0;
}
}

namespace books {
namespace {
// One lock space for the closing, keyed by the account.
const QString kLockClass = QStringLiteral("2501");
}

bool holdShared(CAdoConn& conn, QString* error)
{
    if (conn.engine() == Engine::PostgreSQL
        && !conn.ExecuteLater(Sql(QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1, CAST(:userid AS integer))").arg(kLockClass)))) {
        *error = conn.lastError();
        return false;
    }
    return true;
}

// The lock comes before the test; the other way round, a closing could run between the answer and
// the caller's writes.
bool holdOpen(CAdoConn& conn, QString* error)
{
    if (!holdShared(conn, error))
        return false;
    bool known = false;
    const bool open = areOpen(conn, &known);
    if (!known) {
        *error = conn.lastError();
        return false;
    }
    if (!open)
        *error = kNotOpen;
    return open;
}

ExclusiveHold::ExclusiveHold(CAdoConn& conn) : m_conn(conn)
{
    if (conn.engine() != Engine::PostgreSQL) {
        m_held = true;  // the unit's write lock
        return;
    }
    // Unlike the shared lock, this one belongs to the session and outlives transactions, so the
    // destructor must release it on the same connection.
    m_advisory = conn.ExecuteSQL(Sql(QStringLiteral("SELECT pg_advisory_lock(%1, CAST(:userid AS integer))").arg(kLockClass)));
    m_held = m_advisory;
    if (!m_held)
        m_error = conn.lastError();
}

ExclusiveHold::~ExclusiveHold()
{
    if (m_advisory)
        m_conn.ExecuteSQL(Sql(QStringLiteral("SELECT pg_advisory_unlock(%1, CAST(:userid AS integer))").arg(kLockClass)));
}

bool runExclusively(CAdoConn& conn, const std::function<bool(QString* error)>& action, QString* error)
{
    ExclusiveHold hold(conn);
    if (!hold.held()) {
        *error = hold.error();
        return false;
    }
    return runUnit(conn, action, error);
}
}
