/*
 * Fills a new store account with its starting rows. SeedDefaultData first gathers what it needs,
 * the template rows from the local settings file and the account's own name and telephone, and
 * only then opens the unit of work that writes to the account. Inside the unit a table that
 * already has rows for the account is passed over, so a repeated run adds just what is missing. A
 * failed insert makes the unit's function return false with the connection's error. The page sizes
 * are read separately into theApp and do not depend on the unit.
 */
#include "app/FirstRunData.h"
#include "app/MirlApp.h"
#include "app/Passwords.h"
#include "data/UnitOfWork.h"
#include "sms/SmsSignature.h"

#include <QSqlRecord>

namespace firstrun {
namespace {
// Template rows of the local settings file, read before the unit starts.
struct Template {
    // The same name serves the local file and, with "dian." in front, the account's database.
    QString table;
    // Orders the rows when they are read and names the generated key when they are inserted. It is
    // not among the columns, so the template's own key values are not carried over.
    QString key;
    QStringList columns;
    QList<QVariantMap> rows;
};

bool readTemplate(Template& t, QString* error)
{
    CAdoConnQtsys qtsys;
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come only from the literals in SeedDefaultData. The qxlei entry, for example, gives "SELECT
    // lei,ming,cha,dayin,caozuo FROM qxlei ORDER BY qleiid".
    const bool ok = qtsys.ForEach(Sql(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(t.columns.join(QLatin1Char(',')), t.table, t.key)),
                                  [&](const QSqlRecord& r) {
                                      QVariantMap row;
                                      // NULL becomes an empty string that is not a null QString,
                                      // since Qt would bind a null one as NULL again.
                                      for (const QString& c : t.columns)
                                          row.insert(c, r.value(c).isNull() ? QVariant(QStringLiteral("")) : r.value(c));
                                      t.rows << row;
                                      return true;
                                  });
    if (!ok && error)
        *error = qtsys.lastError();
    return ok;
}

bool accountHasRows(CAdoConn& conn, const QString& table)
{
    // One row is enough to answer, hence the constant and the LIMIT. The userid parameter is not
    // bound here but left to the connection.
    const QVariant v = conn.Scalar(Sql(QStringLiteral("SELECT 1 FROM dian.%1 WHERE userid=:userid LIMIT 1").arg(table)));
    return v.isValid() && !v.isNull();
}

QVariantMap accountRow()
{
    CAdoConnYonghu yonghu;
    const CRecordset rs = yonghu.GetRecordSet(Sql("SELECT ming, dianhua FROM yonghu.yonghu WHERE yhid=:yhid")
                                                  .bind("yhid", theApp.m_strUserId.toLongLong()));
    // An empty map tells SeedDefaultData that the account does not exist.
    if (rs.IsEOF())
        return {};
    return {{QStringLiteral("ming"), rs.GetCollect(QStringLiteral("ming"))},
            {QStringLiteral("dianhua"), rs.GetCollect(QStringLiteral("dianhua"))}};
}
}

qint64 addAdministrator(CAdoConn& conn, const QString& tel)
{
    // Hashing comes before the first insert, so a failure here leaves no employee row behind.
    const QString hash = passwords::hash(passwords::defaultAdminPassword());
    if (hash.isEmpty())
        return 0;
    const qint64 ygid = conn.Insert(QStringLiteral("dian.yuangong"),
                                    {{QStringLiteral("userid"), 0},
                                     {QStringLiteral("bianhao"), kAdminNumber},
                                     {QStringLiteral("did"), 0},
                                     {QStringLiteral("ming"), kAdminNumber},
                                     {QStringLiteral("pinyin"), QStringLiteral("")},
                                     {QStringLiteral("mima"), hash},
                                     {QStringLiteral("zhiwu"), QStringLiteral("")},
                                     {QStringLiteral("tel"), tel},
                                     {QStringLiteral("dizhi"), QStringLiteral("")},
                                     {QStringLiteral("shenfenzheng"), QStringLiteral("")},
                                     {QStringLiteral("jibie"), level::kAdmin},
                                     {QStringLiteral("yonghu"), 1},
                                     {QStringLiteral("bangding"), 0}},
                                    QStringLiteral("ygid"));
    if (ygid <= 0)
        return 0;
    // The performance row needs the new employee's key and starts at zero. The key is returned
    // only when both rows exist; otherwise the caller's unit has to undo the employee.
    const qint64 perf = conn.Insert(QStringLiteral("dian.ygyeji"),
                                    {{QStringLiteral("userid"), 0}, {QStringLiteral("ygid"), ygid},
                                     {QStringLiteral("shu"), 0}, {QStringLiteral("jine"), 0}},
                                    QStringLiteral("ygyjid"));
    return perf > 0 ? ygid : 0;
}

void readPageSizes()
{
    // The defaults are set first, so a size that is missing, NULL, zero or negative leaves 100 in
    // place, while a stored 50 replaces it.
    theApp.m_nPageShangpin = theApp.m_nPageDanwei = theApp.m_nPageHy = 100;
    CAdoConnYonghu yonghu;
    const auto size = [&](const char* list, int& target) {
        const QVariant v = yonghu.Scalar(Sql("SELECT jilu FROM yonghu.page_record WHERE lid=2 AND ming=:m").bind("m", QString::fromLatin1(list)));
        if (v.isValid() && !v.isNull() && v.toInt() > 0)
            target = v.toInt();
    };
    size("shangpin", theApp.m_nPageShangpin);
    size("danwei", theApp.m_nPageDanwei);
    size("hy", theApp.m_nPageHy);
}

bool SeedDefaultData(QString* error, const std::function<void(int)>& progress)
{
    const auto step = [&](int n) {
        // Calling an empty std::function would throw, so the callback is tested each time.
        if (progress)
            progress(n);
    };
    readPageSizes();

    const QStringList receiptColumns{"lei", "title", "ziti1", "daxiao1", "ziti2", "daxiao2", "bianhao", "shouyin",
                                     "fangshi", "shijian", "ming", "shu", "jine", "zherang", "ssjine", "zhaoling",
                                     "skjine", "hy_bianhao", "hy_ming", "hy_xiaofei", "hy_jifen", "beizhu"};
    // The unit below picks these entries by position, templates[0] to templates[5], so a changed
    // order here must be matched there.
    QList<Template> templates{
        {QStringLiteral("shezhi"), QStringLiteral("sid"), {"lei", "ming", "canshu"}, {}},
        {QStringLiteral("xiaopiao"), QStringLiteral("xpid"), receiptColumns, {}},
        {QStringLiteral("qxlei"), QStringLiteral("qleiid"), {"lei", "ming", "cha", "dayin", "caozuo"}, {}},
        {QStringLiteral("kemu"), QStringLiteral("kmid"), {"lei", "bianhao", "kemu", "shuxing", "moren"}, {}},
        {QStringLiteral("jldanwei"), QStringLiteral("jlid"), {"ming"}, {}},
        {QStringLiteral("dx_moban"), QStringLiteral("mbid"), {"ming", "neirong"}, {}},
    };
    // All templates are read before the unit starts, so an unreadable settings file stops the
    // seeding before the account is touched.
    for (Template& t : templates)
        if (!readTemplate(t, error))
            return false;
    const QVariantMap account = accountRow();
    if (account.isEmpty()) {
        if (error)
            *error = QStringLiteral("账户资料不存在: ") + theApp.m_strUserId;
        return false;
    }

    CAdoConn conn;
    return runUnit(conn, [&](QString* why) {
        // Copies one template into the account unless the table already has rows there, which
        // counts as success. `after` gets the key of each inserted row and can stop the copy by
        // returning false.
        const auto copy = [&](const Template& t, const QVariantMap& fixed, const std::function<bool(qint64)>& after = {}) {
            if (accountHasRows(conn, t.table))
                return true;
            for (QVariantMap row : t.rows) {
                row.insert(QStringLiteral("userid"), 0);
                // The fixed values go in last, so they win over a template column of the same
                // name.
                for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
                    row.insert(it.key(), it.value());
                const qint64 key = conn.Insert(QStringLiteral("dian.") + t.table, row, t.key);
                if (key <= 0 || (after && !after(key)))
                    return false;
            }
            return true;
        };
        const auto failed = [&] {
            *why = conn.lastError();
            return false;
        };
        // The administrator gets the telephone of the account. An account that has any employee
        // gets no administrator added.
        if (!accountHasRows(conn, QStringLiteral("yuangong")) && addAdministrator(conn, account.value("dianhua").toString()) <= 0)
            return failed();
        if (!copy(templates[0], {}))
            return failed();
        step(1);
        if (!copy(templates[1], {{QStringLiteral("logo"), 0}}))  // no logo picture until one is uploaded
            return failed();
        step(2);
        if (!copy(templates[2], {}))
            return failed();
        step(3);
        // Each account heading needs an opening balance row of zero that refers to its newly
        // generated kmid. It runs only for headings copied now, not for those the account already
        // had.
        const auto opening = [&](qint64 kmid) {
            return conn.Insert(QStringLiteral("dian.qckemu"),
                               {{QStringLiteral("userid"), 0}, {QStringLiteral("kmid"), kmid}, {QStringLiteral("jine"), 0}},
                               QStringLiteral("qckmid"))
                > 0;
        };
        if (!copy(templates[3], {{QStringLiteral("beizhu"), QStringLiteral("")}}, opening))
            return failed();
        step(4);
        if (!copy(templates[4], {}))
            return failed();
        // The signature is derived from the account's name, not from a template, so it needs its
        // own check and insert.
        if (!accountHasRows(conn, QStringLiteral("dx_qianming"))
            && conn.Insert(QStringLiteral("dian.dx_qianming"),
                           {{QStringLiteral("userid"), 0}, {QStringLiteral("ming"), sms::cutToSignature(account.value("ming").toString())}},
                           QStringLiteral("qmid"))
                   <= 0)
            return failed();
        step(5);
        if (!accountHasRows(conn, QStringLiteral("spxsfangshi"))
            && conn.Insert(QStringLiteral("dian.spxsfangshi"), {{QStringLiteral("userid"), 0}, {QStringLiteral("fangshi"), kCash}},
                           QStringLiteral("fsid"))
                   <= 0)
            return failed();
        step(6);
        if (!copy(templates[5], {{QStringLiteral("xt"), 1}}))  // templates of the system
            return failed();
        // The last step is reported while the unit is still open, so success is known only from
        // the return value of SeedDefaultData.
        step(7);
        return true;
    }, error);
}
}
