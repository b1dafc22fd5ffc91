/*
 * Reads the account's payment methods and clears them down to the cash payment; list() and first()
 * sort by fsid alike, so a new document's default is the list's top entry.
 */
#include "documents/PayMethods.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/schema/Defaults.h"
#include "documents/Messages.h"

#include <QSqlRecord>

namespace paymethods {

QStringList list(CAdoConn& conn)
{
    QStringList out;
    conn.ForEach(Sql("SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid"), [&out](const QSqlRecord& r) {
        out << r.value(0).toString();
        return true;
    });
    return out;
}

QString first(CAdoConn& conn)
{
    return conn.Scalar(Sql("SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid LIMIT 1")).toString();
}

Cleared clearAll(CAdoConn& conn)
{
    if (!rights::check(kSettingsRight, rights::Operate))
        return Cleared::Denied;
    // Once the books have been opened (whatever their state) the methods stay.
    const QVariant opened = conn.Scalar(Sql("SELECT count(*) FROM dian.kaizhang WHERE userid=:userid"));
    // count(*) gives a row even for no books, so an invalid value means a failed read, not zero;
    // nothing is deleted on it.
    if (!opened.isValid()) {
        prompt::error(conn.lastError());
        return Cleared::Failed;
    }
    if (opened.toLongLong() > 0) {
        prompt::warning(kBooksOpen, doc::msg::kErrorCaption);
        return Cleared::BooksOpen;
    }
    // Only deletes: a missing cash row is not added, and a null fangshi would stay, since <> is
    // not true for null.
    if (!conn.ExecuteSQL(Sql("DELETE FROM dian.spxsfangshi WHERE fangshi<>:cash AND userid=:userid")
                             .bind("cash", schema::defaults::cashPayment()))) {
        prompt::error(conn.lastError());
        return Cleared::Failed;
    }
    prompt::plain(kCleared);
    return Cleared::Yes;
}
}
