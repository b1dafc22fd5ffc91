/*
 * Reads and writes an account's rows in dian.cangku and dian.dian and moves this computer's
 * identity, kept in their shibie column, between them. Both save functions test the right and the
 * name first, then do their statements inside runUnit. A lambda that returns false makes the unit
 * fail, and the message is shown only after the unit has ended. A Place passes through load, the
 * caller's edits and save, where id 0 means a new row. No statement here binds :userid itself;
 * that is left to the data layer.
 */
#include "masterdata/Places.h"

#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/UnitOfWork.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/RecordRemoval.h"

#include <QSqlRecord>

using namespace mastertexts;

namespace {

// Asks only whether the query gave a value; the value itself is not looked at, so callers may
// select any column, here the key.
bool has(CAdoConn& conn, const Sql& sql) { return conn.Scalar(sql).isValid(); }

// Both tables share tel, dizhi and shibie and differ here only in the names of their key and name
// columns, which is why those two are passed in. Only one row is taken: a query that can match
// several needs an ORDER BY to make the choice fixed, as the two store lookups below have.
std::optional<Place> loadPlace(CAdoConn& conn, const Sql& sql, const QString& nameColumn, const QString& keyColumn)
{
    return conn.First(sql, [&](const QSqlRecord& r) {
        Place p;
        p.id = r.value(keyColumn).toLongLong();
        p.name = r.value(nameColumn).toString();
        p.tel = r.value("tel").toString();
        p.dizhi = r.value("dizhi").toString();
        p.shibie = r.value("shibie").toString();
        return p;
    });
}

}  // namespace

namespace warehouses {

std::optional<Place> load(CAdoConn& conn, qint64 ckid)
{
    return loadPlace(conn, Sql("SELECT * FROM dian.cangku WHERE ckid=:id AND userid=:userid").bind("id", ckid), "cangku",
                     "ckid");
}

bool save(CAdoConn& conn, Place& place, bool bindHere)
{
    if (!rights::check(kFnWarehouses, rights::Operate))
        return false;
    if (place.name.isEmpty()) {
        prompt::warning(kWhNameEmpty, kHint);
        return false;
    }
    // Taken before the unit runs, because the insert puts the new key into place.id and the id
    // then no longer tells an add from an edit.
    const bool adding = place.id == 0;
    // Warehouse names are unique within an account. Leaving out the row's own ckid lets an edit
    // keep its name: warehouse 7 may be saved again under the same name, but not under that of
    // warehouse 8. When adding, the id is 0 and leaves out no stored key, as those are above 0.
    if (has(conn, Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND ckid<>:id AND userid=:userid")
                      .bind("n", place.name)
                      .bind("id", place.id))) {
        prompt::warning(adding ? kWhExists : kWhSameAsOther, kHint);
        return false;
    }
    const QString here = theApp.m_strShibie;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // Free this computer from every warehouse before binding it anew.
        if (bindHere && !conn.ExecuteSQL(Sql("UPDATE dian.cangku SET shibie='' WHERE shibie=:s AND userid=:userid").bind("s", here)))
            return false;
        // Without bindHere the row is written unbound, even if it carried the identity of some
        // computer before.
        const QString shibie = bindHere ? here : QString();
        if (adding) {
            place.id = conn.Insert("dian.cangku",
                                   {{"userid", conn.userId()}, {"cangku", place.name}, {"tel", place.tel},
                                    {"dizhi", place.dizhi}, {"shibie", shibie}},
                                   "ckid");
            // The key serves as the success test: an insert that yields no positive id ends the
            // unit before the log row is written.
            if (place.id <= 0)
                return false;
        } else {
            if (!conn.ExecuteSQL(Sql("UPDATE dian.cangku SET cangku=:n, tel=:t, dizhi=:d, shibie=:s WHERE ckid=:id AND "
                                     "userid=:userid")
                                     .bind("n", place.name)
                                     .bind("t", place.tel)
                                     .bind("d", place.dizhi)
                                     .bind("s", shibie)
                                     .bind("id", place.id)))
                return false;
            // An UPDATE that matches no row is not an SQL error, so the count is what reveals a
            // warehouse deleted in the meantime. It has to be read before the next statement runs.
            if (conn.numRowsAffected() == 0) {
                *err = kRecordMissing;
                return false;
            }
        }
        // The caller's copy takes over the binding that was written in place of the one it came in
        // with.
        place.shibie = shibie;
        return operationlog::write(adding ? kLogAddWarehouse : kLogEditWarehouse, err);
    }, &error);
    if (!ok) {
        // The key belongs to a row that was not kept. With 0 restored, a second attempt with the
        // same Place adds again and does not try to edit a missing warehouse.
        if (adding)
            place.id = 0;
        prompt::warning(error, kError);
    }
    return ok;
}

bool remove(CAdoConn& conn, qint64 ckid)
{
    if (!rights::check(kFnWarehouses, rights::Operate))
        return false;
    removal::Plan p;
    // Each pair is a table and the condition under which one of its rows names this warehouse.
    // djdiaobo and djxshuan hold two warehouse columns, and a match in either counts. A new table
    // that refers to ckid has to be entered here too, or its rows will not hold back a deletion.
    p.uses = {{"caogao", "ckid=:id"},     {"ckkucun", "ckid=:id"},      {"djbsby", "ckid=:id"},
              {"djdiaobo", "ckid1=:id OR ckid2=:id"}, {"djxshuan", "ckid1=:id OR ckid2=:id"},
              {"djjintui", "ckid=:id"},   {"djlinshou", "ckid=:id"},    {"djlinshoutui", "ckid=:id"},
              {"djxiaoshou", "ckid=:id"}, {"djxiaoshoutui", "ckid=:id"}, {"qcckkucun", "ckid=:id"},
              {"spmingxi", "ckid=:id"},   {"spxsmingxi", "ckid=:id"}};
    p.deletes = {QStringLiteral("DELETE FROM dian.cangku WHERE ckid=:id AND userid=:userid")};
    // The one value serves every :id in the conditions above and in the DELETE.
    p.binds = {{QStringLiteral("id"), ckid}};
    return removal::run(conn, {p}, kWhInUse, kLogDeleteWarehouse);
}

}  // namespace warehouses

namespace stores {

std::optional<Place> load(CAdoConn& conn, qint64 did)
{
    return loadPlace(conn, Sql("SELECT * FROM dian.dian WHERE did=:id AND userid=:userid").bind("id", did), "ming", "did");
}

std::optional<Place> ofThisComputer(CAdoConn& conn)
{
    // Unbound stores hold an empty shibie. Without this exit a computer with no identity would
    // match the first of them and take it for its own store.
    if (theApp.m_strShibie.isEmpty())
        return std::nullopt;
    return loadPlace(conn,
                     Sql("SELECT * FROM dian.dian WHERE shibie=:s AND userid=:userid ORDER BY did").bind("s", theApp.m_strShibie),
                     "ming", "did");
}

bool save(CAdoConn& conn, Place& place)
{
    if (!rights::check(kFnStores, rights::Operate))
        return false;
    if (place.name.isEmpty()) {
        prompt::warning(kStoreNameEmpty, kHint);
        return false;
    }
    const bool adding = place.id == 0;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // Asked before anything is written, so that this save's own row cannot change the answer.
        // It is also true for a computer without an identity; the shibie taken over below is then
        // empty and the store stays unbound.
        const bool computerFree = !ofThisComputer(conn).has_value();
        if (adding) {
            place.shibie = computerFree ? theApp.m_strShibie : QString();
            place.id = conn.Insert("dian.dian",
                                   {{"userid", conn.userId()}, {"ming", place.name}, {"tel", place.tel},
                                    {"dizhi", place.dizhi}, {"shibie", place.shibie}},
                                   "did");
            if (place.id <= 0)
                return false;
            return operationlog::write(kLogAddStore, err);
        }
        // The UPDATE below always writes shibie, so the stored value is read again and the one in
        // the caller's Place is not relied on. The same read shows whether the store still exists.
        const auto stored = load(conn, place.id);
        if (!stored) {
            *err = kRecordMissing;
            return false;
        }
        // Another computer's binding, or this one's, stays as it is.
        place.shibie = stored->shibie;
        // If store 5 is unbound and this computer has no store, 5 is bound here; if the computer
        // already has store 3, 5 stays unbound.
        if (place.shibie.isEmpty() && computerFree)
            place.shibie = theApp.m_strShibie;
        return conn.ExecuteSQL(Sql("UPDATE dian.dian SET ming=:n, tel=:t, dizhi=:d, shibie=:s WHERE did=:id AND "
                                   "userid=:userid")
                                   .bind("n", place.name)
                                   .bind("t", place.tel)
                                   .bind("d", place.dizhi)
                                   .bind("s", place.shibie)
                                   .bind("id", place.id))
               && operationlog::write(kLogEditStore, err);
    }, &error);
    if (!ok) {
        if (adding)
            place.id = 0;
        prompt::warning(error, kError);
        return false;
    }
    // Only an edit is confirmed with a message; an add ends silently and leaves its key in
    // place.id.
    if (!adding)
        prompt::info(kStoreModified, QStringLiteral("完成"));
    return true;
}

bool remove(CAdoConn& conn, qint64 did)
{
    if (!rights::check(kFnStores, rights::Operate))
        return false;
    removal::Plan p;
    // The employees (yuangong) count as a use like the documents do: a store that still has staff
    // cannot be deleted.
    p.uses = {{"djxshuan", "did=:id"},    {"djlinshou", "did=:id"},    {"djlinshoutui", "did=:id"},
              {"djxiaoshou", "did=:id"},  {"djxiaoshoutui", "did=:id"}, {"spxschengben", "did=:id"},
              {"spxsdian", "did=:id"},    {"spxsmingxi", "did=:id"},   {"yuangong", "did=:id"}};
    p.binds = {{QStringLiteral("id"), did}};
    QString error;
    // The test for uses and the DELETE share one unit, and a store in use ends it before the
    // DELETE is reached.
    const bool ok = runUnit(conn, [&](QString* err) {
        if (removal::inUse(conn, p)) {
            *err = kStoreInUse;
            return false;
        }
        return conn.ExecuteSQL(Sql("DELETE FROM dian.dian WHERE did=:id AND userid=:userid").bind("id", did));
    }, &error);
    if (!ok)
        prompt::warning(error, kError);
    return ok;
}

qint64 bindThisComputer(CAdoConn& conn, const QString& name, const QString& tel, const QString& dizhi)
{
    if (name.isEmpty()) {
        prompt::warning(kStoreNameEmpty, kHint);
        return 0;
    }
    // Set inside the unit but declared outside, since the id is the function's result.
    qint64 did = 0;
    QString error;
    const bool ok = runUnit(conn, [&](QString*) {
        const QString here = theApp.m_strShibie;
        // A computer is bound to one store: free it first.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.dian SET shibie='' WHERE shibie=:s AND userid=:userid").bind("s", here)))
            return false;
        // save does not refuse a store name that is already taken, so several rows may match; the
        // order by did makes the lowest id the one that is bound.
        const auto existing = loadPlace(
            conn, Sql("SELECT * FROM dian.dian WHERE ming=:n AND userid=:userid ORDER BY did").bind("n", name), "ming", "did");
        if (existing) {
            did = existing->id;
            return conn.ExecuteSQL(Sql("UPDATE dian.dian SET tel=:t, dizhi=:d, shibie=:s WHERE did=:id AND userid=:userid")
                                       .bind("t", tel)
                                       .bind("d", dizhi)
                                       .bind("s", here)
                                       .bind("id", did));
        }
        did = conn.Insert("dian.dian",
                          {{"userid", conn.userId()}, {"ming", name}, {"tel", tel}, {"dizhi", dizhi}, {"shibie", here}},
                          "did");
        if (did <= 0)
            return false;
        // did=0 marks an employee without a store. Only a newly created store gets this far; the
        // branch for an existing one has returned and leaves the employees as they are.
        return conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET did=:did WHERE did=0 AND userid=:userid").bind("did", did));
    }, &error);
    // did may already hold a key from the failed unit, hence the literal 0.
    if (!ok) {
        prompt::warning(error, kError);
        return 0;
    }
    return did;
}

QStringList names(CAdoConn& conn)
{
    QStringList out;
    conn.ForEach(Sql("SELECT ming FROM dian.dian WHERE userid=:userid ORDER BY ming, did"), [&](const QSqlRecord& r) {
        out.append(r.value(0).toString());
        return true;
    });
    // Stores may share a name, and bindThisComputer chooses by name alone, so a repeated entry
    // would offer no further choice.
    out.removeDuplicates();
    return out;
}

QString accountName(CAdoConn& conn)
{
    // The account's name stands in the yonghu database, which is read over a connection of its
    // own; conn is not used.
    CAdoConnYonghu y;
    Q_UNUSED(conn);
    return y.Scalar(Sql("SELECT ming FROM yonghu.yonghu WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()))
        .toString();
}

}  // namespace stores
