/*
 * Keeps the system users of an account and their per-function rights, held as one stored level per
 * function in dian.qxian. Readers open their own connection and return plain values; writers first
 * pass mayEdit(), then do their work inside inOneUnit(), so a false return from any step undoes
 * the whole action. A stored level includes the offered levels beneath it, which is why taking one
 * away means finding the next lower offered level. Clicks and boxes go through editRights(), which
 * looks the user up again inside the unit. Replacing a whole set of rights is deleteAll() followed
 * by storeAll(), in that order.
 */
#include "maintenance/UserRights.h"

#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/UnitOfWork.h"
#include "maintenance/PermissionTexts.h"
#include "masterdata/Employees.h"

#include <QSqlRecord>
#include <functional>

using namespace permtexts;

namespace userrights {

// Decided by jibie alone; stored rights play no part, so rightsGrid() can skip reading them for an
// administrator.
bool User::administrator() const { return jibie == level::kAdmin; }

// A level outside View, Print and Operate matches no term and counts as not offered, so callers
// need no range test of their own.
bool Function::offers(int level) const
{
    return (level == rights::View && view) || (level == rights::Print && print) || (level == rights::Operate && operate);
}

namespace {
// Reads columns by name, so whatever query feeds it must select all five listed in kUserColumns.
// Only yonghu 1 makes a user; NULL converts to 0 and so means no user.
User userOf(const QSqlRecord& r)
{
    return {r.value("ygid").toLongLong(), r.value("bianhao").toString(), r.value("ming").toString(),
            r.value("jibie").toString(), r.value("yonghu").toInt() == 1};
}

// Callers append their WHERE directly, hence the trailing space. The :userid in their clauses
// limits a query to the account and is not bound at the call, as in the other statements here; a
// new query needs the same condition.
const QString kUserColumns = QStringLiteral("SELECT ygid, bianhao, ming, jibie, yonghu FROM dian.yuangong ");

// A user whose rights may be edited: listed, and not the administrator.
std::optional<User> editable(qint64 ygid)
{
    // employee() reads the row afresh, so calling this inside a unit catches a user who was
    // removed or promoted after the dialog was filled.
    std::optional<User> u = employee(ygid);
    if (!u || !u->user || u->administrator())
        return std::nullopt;
    return u;
}

// What an action found under its unit that stops it.
struct Refusal {
    QString text;
    QString caption = prompt::kInfo;
};

// Runs `action` as one unit on the central connection; a refusal or the
// failure is shown after the rollback. True on commit.
bool inOneUnit(const std::function<bool(CAdoConn&, Refusal* refusal, QString* error)>& action)
{
    CAdoConn conn;
    Refusal refusal;
    QString error;
    // The action reports failure only through its return value: filling `refusal` and returning
    // true would still commit, and the text would never be shown.
    if (runUnit(conn, [&](QString* err) { return action(conn, &refusal, err); }, &error))
        return true;
    // A refusal wins over an error text. If both are empty the caller just gets false, with no
    // message.
    if (!refusal.text.isEmpty())
        prompt::warning(refusal.text, refusal.caption);
    else if (!error.isEmpty())
        prompt::error(error, prompt::kError);
    return false;
}

// Stores `level` as the user's right on `function`, or deletes it at 0.
bool store(CAdoConn& conn, const User& u, const QString& function, int level)
{
    // In qxian, lei holds the function's name, whereas in qxlei lei is the group and ming the
    // function. Binding a group name here would match no right.
    if (level <= 0)
        return conn.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                   .bind("b", u.bianhao)
                                   .bind("lei", function));
    // The upsert relies on a unique key over (userid, bianhao, lei). For an existing row only
    // quanxian changes; the employee's name in ming stays as first written.
    return conn.ExecuteSQL(Sql("INSERT INTO dian.qxian (userid, bianhao, ming, lei, quanxian) VALUES (:userid, :b, :m, :lei, :q) "
                               "ON CONFLICT (userid, bianhao, lei) DO UPDATE SET quanxian=excluded.quanxian")
                               .bind("b", u.bianhao)
                               .bind("m", u.ming)
                               .bind("lei", function)
                               .bind("q", level));
}

// Rights hang on bianhao, not ygid, so this clears every function's row for that number in the
// account.
bool deleteAll(CAdoConn& conn, const QString& bianhao)
{
    return conn.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE bianhao=:b AND userid=:userid").bind("b", bianhao));
}

// Stops at the first failure and leaves the earlier rows written, so it has to run inside a unit
// that rolls them back. Rows not in the list are untouched; callers who want an exact set run
// deleteAll() first.
bool storeAll(CAdoConn& conn, const User& u, const QList<QPair<QString, int>>& list)
{
    for (const auto& r : list)
        if (!store(conn, u, r.first, r.second))
            return false;
    return true;
}
}  // namespace

std::optional<QList<User>> users()
{
    CAdoConn conn;
    QList<User> out;
    // A failed read gives nullopt, which the caller can tell apart from an account that has no
    // users (an empty list).
    if (!conn.ForEach(Sql(kUserColumns + "WHERE yonghu=1 AND userid=:userid ORDER BY ygid"), [&](const QSqlRecord& r) {
            out << userOf(r);
            return true;
        }))
        return std::nullopt;
    return out;
}

std::optional<User> employee(qint64 ygid)
{
    CAdoConn conn;
    return conn.First(Sql(kUserColumns + "WHERE ygid=:id AND userid=:userid").bind("id", ygid), userOf);
}

QStringList groups()
{
    CAdoConn conn;
    QStringList out;
    // Grouping gives each lei once, and min(qleiid) places it by its earliest function: rows 1 A,
    // 2 B, 3 A come out as A, B.
    conn.ForEach(Sql("SELECT lei FROM dian.qxlei WHERE userid=:userid GROUP BY lei ORDER BY min(qleiid)"),
                 [&](const QSqlRecord& r) {
                     out << r.value(0).toString();
                     return true;
                 });
    return out;
}

QList<Function> functionsOf(const QString& group)
{
    CAdoConn conn;
    QList<Function> out;
    // Here lei is the group; the function's own name is ming, the text that rights are stored
    // under. Any nonzero flag counts as offered.
    conn.ForEach(Sql("SELECT ming, cha, dayin, caozuo FROM dian.qxlei WHERE lei=:lei AND userid=:userid ORDER BY qleiid")
                     .bind("lei", group),
                 [&](const QSqlRecord& r) {
                     out << Function{r.value(0).toString(), r.value(1).toInt() != 0, r.value(2).toInt() != 0,
                                     r.value(3).toInt() != 0};
                     return true;
                 });
    return out;
}

QHash<QString, int> rightsOf(const QString& bianhao)
{
    CAdoConn conn;
    QHash<QString, int> out;
    // The keys are function names, to be looked up with Function::ming. A function without a right
    // has no entry, so value() yields 0, which lies below every level.
    conn.ForEach(Sql("SELECT lei, quanxian FROM dian.qxian WHERE bianhao=:b AND userid=:userid").bind("b", bianhao),
                 [&](const QSqlRecord& r) {
                     const int level = r.value(1).toInt();
                     if (level >= rights::View && level <= rights::Operate)  // a stray value grants nothing
                         out.insert(r.value(0).toString(), level);
                     return true;
                 });
    return out;
}

QList<RightsRow> rightsGrid(const User& u, const QString& group)
{
    const bool all = u.administrator();
    // An administrator's rows are not read, since `all` grants each offered level whatever is
    // stored.
    const QHash<QString, int> held = all ? QHash<QString, int>() : rightsOf(u.bianhao);
    QList<RightsRow> out;
    for (const Function& f : functionsOf(group)) {
        RightsRow row{f.ming, {}};
        // Levels run from View to Operate and fill cells[0] to cells[2]. Not offered is tested
        // first, so it hides even a level that is held: with Print stored on a function offering
        // view and operate, the cells become Granted, NotOffered, NotGranted.
        for (int level = rights::View; level <= rights::Operate; ++level)
            row.cells[level - 1] = !f.offers(level)                         ? Cell::NotOffered
                                   : all || held.value(f.ming) >= level ? Cell::Granted
                                                                         : Cell::NotGranted;
        out << row;
    }
    return out;
}

// Shows the refusal itself, so callers return without a further message. They ask before opening a
// unit, which keeps this prompt out of a transaction.
bool mayEdit()
{
    if (rights::isAdministrator())
        return true;
    prompt::warning(kNoOpen);
    return false;
}

namespace {
// Changes the rights of a user who may have them edited, in one unit; a
// user who may not (removed or made administrator meanwhile) is left alone.
bool editRights(qint64 ygid, const std::function<bool(CAdoConn&, const User&)>& change)
{
    if (!mayEdit())
        return false;
    return inOneUnit([&](CAdoConn& conn, Refusal*, QString*) {
        const std::optional<User> u = editable(ygid);
        // A user who is no longer editable counts as success with nothing written. True from here
        // therefore means the unit committed, not that a right changed.
        return !u || change(conn, *u);
    });
}
}  // namespace

bool clickLevel(qint64 ygid, const QString& function, int level, bool give)
{
    return editRights(ygid, [&](CAdoConn& conn, const User& u) {
        // The function's own row tells what it offers.
        const CRecordset rs = conn.GetRecordSet(
            Sql("SELECT cha, dayin, caozuo FROM dian.qxlei WHERE ming=:ming AND userid=:userid").bind("ming", function));
        // A query that failed returns false and rolls back; a function no longer listed, or a
        // level it does not offer, ends quietly as true.
        if (!rs.IsOpen())
            return false;
        if (rs.IsEOF())
            return true;
        const Function f{function, rs.toInt("cha") != 0, rs.toInt("dayin") != 0, rs.toInt("caozuo") != 0};
        if (!f.offers(level))
            return true;
        // Giving writes exactly the clicked level without comparing it to the stored one. Taking
        // View away passes 0, which deletes the right together with any print or operate level it
        // included.
        if (give || level == rights::View)
            return store(conn, u, function, give ? level : 0);
        // Taking print or operate away keeps the offered level below, on a
        // right that exists; with none below, the right goes.
        const int below = f.offeredBelow(level);
        if (below == 0)
            return conn.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                       .bind("b", u.bianhao)
                                       .bind("lei", function));
        // UPDATE rather than store(), so that a user without this right does not gain the lower
        // level by having a higher one taken away.
        return conn.ExecuteSQL(Sql("UPDATE dian.qxian SET quanxian=:q WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                   .bind("q", below)
                                   .bind("b", u.bianhao)
                                   .bind("lei", function));
    });
}

// Skips levels the function lacks: with view and operate offered, below Operate comes View, not
// Print. Below View the loop does not run and the answer is 0.
int Function::offeredBelow(int level) const
{
    for (int l = level - 1; l >= rights::View; --l)
        if (offers(l))
            return l;
    return 0;
}

// Works on values only, without the database. The two special results must stay apart: 0 makes
// applyBox() delete the right, -1 makes it skip the function.
int levelAfterBox(Box box, bool ticked, const Function& f, int held)
{
    if (!ticked) {
        switch (box) {
        case Box::All:
        case Box::View:
            return 0;  // the right goes, whatever the function offers
        case Box::Print:
            // Unticking Print also ends Operate, since that level includes it: Operate held on a
            // function offering all three drops to View. Without a right held the answer is -1, so
            // nothing is created.
            return f.print && held > 0 ? f.offeredBelow(rights::Print) : -1;
        case Box::Operate:
            return f.operate && held == rights::Operate ? f.offeredBelow(rights::Operate) : -1;
        }
        return -1;
    }
    // A level the function does not offer leaves `wanted` at 0, which is never above `held` and so
    // ends as -1. Ticking Print with View held gives Print; with Operate held it gives -1.
    int wanted = 0;
    switch (box) {
    case Box::All:
        wanted = f.operate ? rights::Operate : f.print ? rights::Print : f.view ? rights::View : 0;
        break;
    case Box::View:
        wanted = f.view ? rights::View : 0;
        break;
    case Box::Print:
        wanted = f.print ? rights::Print : 0;
        break;
    case Box::Operate:
        wanted = f.operate ? rights::Operate : 0;
        break;
    }
    return wanted > held ? wanted : -1;  // a higher right stays
}

bool applyBox(qint64 ygid, const QString& group, Box box, bool ticked)
{
    return editRights(ygid, [&](CAdoConn& conn, const User& u) {
        // Read once before the loop, as each function's new level depends only on its own held
        // level. One failed store undoes the box for the whole group.
        const QHash<QString, int> held = rightsOf(u.bianhao);
        for (const Function& f : functionsOf(group)) {
            const int level = levelAfterBox(box, ticked, f, held.value(f.ming));
            if (level >= 0 && !store(conn, u, f.ming, level))
                return false;
        }
        return true;
    });
}

AddResult addUser(qint64 ygid)
{
    if (!mayEdit())
        return AddResult::Failed;
    const std::optional<User> e = employee(ygid);
    if (!e)
        return AddResult::Missing;
    if (e->user) {
        prompt::warning(kAlreadyUser);
        return AddResult::AlreadyUser;
    }
    const bool ok = inOneUnit([&](CAdoConn& conn, Refusal* refusal, QString* error) {
        // Tested again under the unit: another computer may have added him.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET yonghu=1 WHERE ygid=:id AND yonghu<>1 AND userid=:userid")
                                 .bind("id", ygid)))
            return false;
        if (conn.numRowsAffected() == 0) {
            refusal->text = kAlreadyUser;
            return false;
        }
        // Someone who was no user holds no rights: he starts with exactly these.
        return deleteAll(conn, e->bianhao) && storeAll(conn, *e, employees::startingRights())
            && operationlog::write(kLogAdd, error);
    });
    return ok ? AddResult::Added : AddResult::Failed;
}

bool removeUser(qint64 ygid)
{
    if (!mayEdit())
        return false;
    const std::optional<User> e = employee(ygid);
    if (!e || !e->user)
        return false;
    if (e->administrator()) {
        prompt::warning(kAdminStays);
        return false;
    }
    return inOneUnit([&](CAdoConn& conn, Refusal* refusal, QString* error) {
        // The administrator test above used a row read before the unit; jibie<>:admin repeats it
        // at the moment of writing.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET yonghu=0 WHERE ygid=:id AND jibie<>:admin AND userid=:userid")
                                 .bind("id", ygid)
                                 .bind("admin", level::kAdmin)))
            return false;
        if (conn.numRowsAffected() == 0) {  // made an administrator meanwhile
            refusal->text = kAdminStays;
            return false;
        }
        return deleteAll(conn, e->bianhao) && operationlog::write(kLogRemove, error);
    });
}

// The starting rights plus one more, built on first use and kept for the program's life, so the
// reference stays valid. Inserting at index 1 puts the extra right second: A, B becomes A, 使用会员卡,
// B. startingRights() must therefore hold at least one entry.
const QList<QPair<QString, int>>& defaultRights()
{
    static const QList<QPair<QString, int>> kRights = [] {
        QList<QPair<QString, int>> r = employees::startingRights();
        r.insert(1, {QStringLiteral("使用会员卡"), rights::Operate});
        return r;
    }();
    return kRights;
}

bool restoreDefaults(qint64 ygid)
{
    if (!mayEdit())
        return false;
    const std::optional<User> u = editable(ygid);
    // editable() has ruled out administrators; this also leaves out any other jibie that is not
    // the ordinary user's. Both cases return false without a message.
    if (!u || u->jibie != level::kUser)
        return false;
    return inOneUnit([&](CAdoConn& conn, Refusal*, QString* error) {
        return deleteAll(conn, u->bianhao) && storeAll(conn, *u, defaultRights())
            && operationlog::write(kLogRestore, error);
    });
}

bool copyRights(qint64 ygid, qint64 sourceYgid)
{
    if (!mayEdit())
        return false;
    const std::optional<User> u = editable(ygid);
    // The source may be any employee, a user or not. Only stored rows are copied, so an
    // administrator who has none is refused as having nothing to copy.
    const std::optional<User> source = employee(sourceYgid);
    if (!u || !source)
        return false;
    // Compared by bianhao because that is the key the rights are stored under.
    if (source->bianhao == u->bianhao) {
        prompt::warning(kCopySelf, prompt::kError);
        return false;
    }
    return inOneUnit([&](CAdoConn& conn, Refusal* refusal, QString* error) {
        // Read before anything is deleted: a source without rights changes nothing.
        QList<QPair<QString, int>> copy;
        if (!conn.ForEach(Sql("SELECT lei, quanxian FROM dian.qxian WHERE bianhao=:b AND userid=:userid ORDER BY qxid")
                              .bind("b", source->bianhao),
                          [&](const QSqlRecord& r) {
                              copy.append({r.value(0).toString(), r.value(1).toInt()});
                              return true;
                          }))
            return false;
        if (copy.isEmpty()) {
            *refusal = {kCopyNothing, prompt::kError};
            return false;
        }
        // Levels are copied as read, without the range test of rightsOf(); one of 0 or less makes
        // store() delete, so it leaves no row.
        return deleteAll(conn, u->bianhao) && storeAll(conn, *u, copy) && operationlog::write(kLogCopy, error);
    });
}
}
