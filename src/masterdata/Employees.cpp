/*
 * Loads, checks, writes and deletes the employees of one account. A record travels from load
 * through the caller's edits to save, which runs its rights and input tests first and then writes
 * the employee and its dependent rows in one unit of work. Rights rows hang on the employee code
 * while the performance row hangs on ygid, so save and remove must carry both keys. The code of
 * the signed-in user in theApp decides whose password is being changed, and save keeps it in step
 * when that user's own code changes.
 */
#include "masterdata/Employees.h"

#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Passwords.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/TextRules.h"
#include "data/UnitOfWork.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/RecordRemoval.h"

#include <QSqlRecord>

using namespace partnertexts;

namespace employees {

// Each pair is the function name and the number that save writes to lei and quanxian of
// dian.qxian. The list is built on the first call and lives until the program ends, so the
// returned reference stays valid.
const QList<QPair<QString, int>>& startingRights()
{
    static const QList<QPair<QString, int>> kRights = {
        {QStringLiteral("修改密码"), 3}, {QStringLiteral("单据草稿"), 3}, {QStringLiteral("进货单"), 3},
        {QStringLiteral("零售单"), 3},   {QStringLiteral("销售单"), 3},   {QStringLiteral("会员信息"), 2},
        {QStringLiteral("更换操作员"), 3}};
    return kRights;
}

std::optional<Employee> load(CAdoConn& conn, qint64 ygid)
{
    // The store name is looked up through did, so an employee whose store row is gone still loads,
    // with an empty store; requiredFilled then refuses a save until a store is chosen.
    return conn.First(Sql("SELECT a.*, (SELECT b.ming FROM dian.dian b WHERE b.did=a.did AND b.userid=a.userid) AS store "
                          "FROM dian.yuangong a WHERE a.ygid=:id AND a.userid=:userid")
                          .bind("id", ygid),
                      [&](const QSqlRecord& r) {
                          Employee e;
                          e.ygid = r.value("ygid").toLongLong();
                          e.bianhao = r.value("bianhao").toString();
                          e.ming = r.value("ming").toString();
                          e.pinyin = r.value("pinyin").toString();
                          e.zhiwu = r.value("zhiwu").toString();
                          e.tel = r.value("tel").toString();
                          e.dizhi = r.value("dizhi").toString();
                          e.shenfenzheng = r.value("shenfenzheng").toString();
                          e.store = r.value("store").toString();
                          e.jibie = r.value("jibie").toString();
                          e.bangding = r.value("bangding").toInt() != 0;
                          return e;
                      });
}

// An ygid of 0 stands for a new employee and needs the right alone; another id must also still
// exist in this account.
bool mayOpen(CAdoConn& conn, qint64 ygid)
{
    if (!rights::check(kFnEmployees, rights::Operate))
        return false;
    if (ygid != 0 && !load(conn, ygid)) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    return true;
}

namespace {

qint64 adminCount(CAdoConn& conn)
{
    return conn.Scalar(Sql("SELECT count(*) FROM dian.yuangong WHERE jibie=:j AND userid=:userid").bind("j", kLevelAdmin))
        .toLongLong();
}

// Tells whether another employee of the account holds the value: a found row gives a valid
// variant, no row an invalid one. Passing 0 for a new employee excludes nobody, while an edit
// passes its own id so that an unchanged code does not clash with itself. The column name becomes
// part of the SQL text, so pass fixed names only.
bool taken(CAdoConn& conn, const QString& column, const QString& value, qint64 ygid)
{
    return conn.Scalar(Sql("SELECT ygid FROM dian.yuangong WHERE " + column + "=:v AND ygid<>:id AND userid=:userid")
                           .bind("v", value)
                           .bind("id", ygid))
        .isValid();
}

bool requiredFilled(const Employee& e)
{
    // The first blank field in this order is the one reported. Trimming serves the test alone; the
    // record keeps the text as typed.
    for (const auto& r : {qMakePair(e.bianhao, kEmpNumberEmpty), qMakePair(e.ming, kEmpNameEmpty),
                          qMakePair(e.store, kEmpStoreEmpty)}) {
        if (r.first.trimmed().isEmpty()) {
            prompt::warning(r.second, kHint);
            return false;
        }
    }
    return true;
}

}  // namespace

// The tests run from rights to record to duplicates to store, and the first that fails ends the
// save with nothing written. The record is in/out: level, pinyin, password and, on an add, ygid
// may differ afterwards.
bool save(CAdoConn& conn, Employee& e)
{
    if (!rights::check(kFnEmployees, rights::Operate) || !requiredFilled(e))
        return false;
    const bool adding = e.ygid == 0;
    // Must come before the level comparison below: an empty or unknown level counts as an ordinary
    // user, so leaving it blank on such a user is no level change.
    if (e.jibie != kLevelAdmin)
        e.jibie = kLevelUser;
    std::optional<Employee> before;
    if (!adding) {
        before = load(conn, e.ygid);
        if (!before) {
            prompt::plain(kRecordMissing, kHint);
            return false;
        }
    }
    // Levels and other people's passwords are the administrator's to set; a
    // new employee's first password is set by whoever adds it.
    const bool levelChanges = adding ? e.jibie == kLevelAdmin : e.jibie != before->jibie;
    // One's own password needs no administrator. The stored code is compared, not the typed one,
    // since the code itself may be changing in this same save.
    const bool othersPassword = !adding && !e.password.isEmpty() && before->bianhao != theApp.m_strYgBianhao;
    if ((levelChanges || othersPassword) && !rights::checkAdministrator())
        return false;
    if (adding && e.password.isEmpty()) {
        prompt::warning(kEmpPasswordEmpty, kHint);
        return false;
    }
    // A first test that spares the work below. With one administrator, demoting that one finds 1
    // <= 1 and is refused; with two it passes, and the unit counts again after the update.
    if (!adding && before->jibie == kLevelAdmin && e.jibie != kLevelAdmin && adminCount(conn) <= 1) {
        prompt::warning(kEmpLastAdmin, kHint);
        return false;
    }
    if (adding) {
        if (taken(conn, "bianhao", e.bianhao, 0) || taken(conn, "ming", e.ming, 0)) {
            prompt::warning(kEmpDuplicate, kHint);
            return false;
        }
    } else if (taken(conn, "bianhao", e.bianhao, e.ygid)) {
        prompt::warning(kEmpNumberTaken, kHint);
        return false;
    } else if (taken(conn, "ming", e.ming, e.ygid)) {
        prompt::warning(kEmpNameTaken, kHint);
        return false;
    }
    // Should two stores share a name, the one with the lowest did is taken. No match converts to
    // 0, which the next test refuses.
    const qint64 did = conn.Scalar(Sql("SELECT did FROM dian.dian WHERE ming=:m AND userid=:userid ORDER BY did")
                                       .bind("m", e.store))
                           .toLongLong();
    if (did == 0) {
        prompt::warning(kEmpStoreEmpty, kHint);
        return false;
    }
    // An empty digest means "keep the stored password" from here on, so a failed hash, which also
    // comes back empty, has to stop the save instead of passing for that case.
    QString digest;
    if (!e.password.isEmpty()) {
        digest = passwords::hash(e.password);
        if (digest.isEmpty()) {
            prompt::warning(QStringLiteral("无法保存密码!"), kError);
            return false;
        }
    }
    if (e.pinyin.isEmpty())  // a code typed over the initials stays
        e.pinyin = textrules::pinyinInitials(e.ming);
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (adding) {
            e.ygid = conn.Insert("dian.yuangong",
                                 {{"userid", conn.userId()}, {"bianhao", e.bianhao}, {"did", did}, {"ming", e.ming},
                                  {"pinyin", e.pinyin}, {"mima", digest}, {"zhiwu", e.zhiwu}, {"tel", e.tel},
                                  {"dizhi", e.dizhi}, {"shenfenzheng", e.shenfenzheng}, {"bangding", 0},
                                  {"jibie", e.jibie}, {"yonghu", 1}},
                                 "ygid");
            // Without a new id the performance row below would belong to nobody, so the unit ends
            // here.
            if (e.ygid <= 0)
                return false;
            // An administrator gets no rights rows. One failed insert fails the unit, so a user is
            // not left with half of the starting rights.
            if (e.jibie == kLevelUser) {
                for (const auto& r : startingRights()) {
                    if (conn.Insert("dian.qxian",
                                    {{"userid", conn.userId()}, {"bianhao", e.bianhao}, {"ming", e.ming},
                                     {"lei", r.first}, {"quanxian", r.second}},
                                    "qxid") <= 0)
                        return false;
                }
            }
            if (conn.Insert("dian.ygyeji", {{"userid", conn.userId()}, {"ygid", e.ygid}, {"shu", 0}, {"jine", 0}}, "ygyjid")
                <= 0)
                return false;
            return operationlog::write(kLogAddEmployee, err);
        }
        // The password column enters the statement only with a digest, and the bind below follows
        // the same condition; the two must agree.
        Sql update("UPDATE dian.yuangong SET bianhao=:b, did=:did, ming=:m, pinyin=:p, zhiwu=:z, tel=:t, dizhi=:d, "
                   "shenfenzheng=:s, jibie=:j" + QString(digest.isEmpty() ? "" : ", mima=:mima")
                   + " WHERE ygid=:id AND userid=:userid");
        update.bind("b", e.bianhao).bind("did", did).bind("m", e.ming).bind("p", e.pinyin).bind("z", e.zhiwu);
        update.bind("t", e.tel).bind("d", e.dizhi).bind("s", e.shenfenzheng).bind("j", e.jibie).bind("id", e.ygid);
        if (!digest.isEmpty())
            update.bind("mima", digest);
        if (!conn.ExecuteSQL(update))
            return false;
        // Re-counted inside the unit: two editors cannot demote the last two
        // administrators at once.
        if (adminCount(conn) < 1) {
            *err = kEmpLastAdmin;
            return false;
        }
        // Rights rows are found by the old code. Without this step an employee renumbered from 01
        // to 02 would leave the rights under 01.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qxian SET bianhao=:b, ming=:m WHERE bianhao=:old AND userid=:userid")
                                 .bind("b", e.bianhao)
                                 .bind("m", e.ming)
                                 .bind("old", before->bianhao)))
            return false;
        return operationlog::write(kLogEditEmployee, err);
    }, &error);
    e.password.clear();
    if (!ok) {
        // The insert may have set an id before a later step failed. Back at 0, a second attempt is
        // an add again, not an edit of a row that was never kept.
        if (adding)
            e.ygid = 0;
        prompt::warning(error, error == kEmpLastAdmin ? kHint : kError);
        return false;
    }
    if (!adding) {
        // Done only after the unit succeeded. Otherwise the signed-in user's next password change
        // would look like one of another person.
        if (before->bianhao == theApp.m_strYgBianhao)
            theApp.m_strYgBianhao = e.bianhao;
        prompt::info(kEmpSaved, kDoneInfo);
    }
    return true;
}

bool remove(CAdoConn& conn, qint64 ygid)
{
    if (!rights::check(kFnEmployees, rights::Operate))
        return false;
    const std::optional<Employee> e = load(conn, ygid);
    if (!e) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    removal::Plan p;
    const QString two = QStringLiteral("ygid1=:id OR ygid2=:id");
    const QString three = QStringLiteral("ygid1=:id OR ygid2=:id OR ygid3=:id");
    // Tables and conditions under which the employee counts as in use; the condition follows how
    // many employee columns are tested there, from one to three.
    p.uses = {{"djbsby", two},        {"djdiaobo", three},  {"djxshuan", two},          {"djjintui", three},
              {"djkuan", three},      {"djlinshou", two},   {"djlinshoutui", two},      {"djxiaoshou", two},
              {"djxiaoshoutui", two}, {"liushui", three},   {"mingxi", "ygid=:id"},     {"spxsmingxi", "ygid1=:id"},
              {"caogao", "ygid2=:id"}, {"zhazhanglist", "ygid=:id"}};
    // The rights go by code and the other two by id, hence both binds. The code comes from the
    // record loaded above.
    p.deletes = {QStringLiteral("DELETE FROM dian.qxian WHERE bianhao=:b AND userid=:userid"),
                 QStringLiteral("DELETE FROM dian.ygyeji WHERE ygid=:id AND userid=:userid"),
                 QStringLiteral("DELETE FROM dian.yuangong WHERE ygid=:id AND userid=:userid")};
    p.binds = {{QStringLiteral("id"), ygid}, {QStringLiteral("b"), e->bianhao}};
    // Counted inside the unit: two stations cannot delete the last two administrators at once.
    p.refusal = [admin = e->jibie == kLevelAdmin](CAdoConn& c) {
        return admin && adminCount(c) <= 1 ? kEmpLastAdminDelete : QString();
    };
    return removal::run(conn, {p}, kEmpInUse, kLogDeleteEmployee);
}

}  // namespace employees
