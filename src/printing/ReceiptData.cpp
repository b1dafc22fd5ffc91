/*
 * Moves receipt layouts between xiaopiao rows and the Layout struct, and reads the option switches
 * that decide what a goods name carries. One caption table drives both directions, so reading,
 * saving and restoring handle the same columns. Saving and restoring each run as one unit that
 * stops at its first failing statement and passes the connection's error on.
 */
#include "printing/ReceiptData.h"
#include "app/OperationLog.h"
#include "data/UnitOfWork.h"

#include <QDateTime>
#include <QSqlRecord>

namespace receipt {

namespace {
// The caption columns of a row, in the order of the Layout's fields.
struct Caption {
    const char* column;
    QString Layout::*field;
};
// fromRecord and columnsOf both walk this table through the member pointers, so a caption added
// here is read and written without further code, provided the column exists in the account's table
// and in the settings template.
const Caption kCaptions[] = {
    {"title", &Layout::title},           {"ziti1", &Layout::titleFace},      {"ziti2", &Layout::bodyFace},
    {"bianhao", &Layout::number},        {"shouyin", &Layout::cashier},      {"fangshi", &Layout::payMethod},
    {"shijian", &Layout::time},          {"ming", &Layout::nameColumn},      {"shu", &Layout::quantityColumn},
    {"jine", &Layout::amountColumn},     {"zherang", &Layout::discount},     {"ssjine", &Layout::received},
    {"skjine", &Layout::tendered},       {"zhaoling", &Layout::change},      {"hy_bianhao", &Layout::memberCard},
    {"hy_ming", &Layout::memberName},    {"hy_xiaofei", &Layout::memberSpent}, {"hy_jifen", &Layout::memberPoints},
    {"beizhu", &Layout::note},
};

Layout fromRecord(const QSqlRecord& r)
{
    Layout l;
    l.kind = r.value("lei").toString();
    for (const Caption& c : kCaptions)
        l.*(c.field) = r.value(QLatin1String(c.column)).toString();
    l.titleSize = r.value("daxiao1").toInt();
    l.bodySize = r.value("daxiao2").toInt();
    l.logo = r.value("logo").toInt();
    // The column is looked up first, so a result without it leaves the picture empty.
    if (r.indexOf(QStringLiteral("tupian")) >= 0)
        l.picture = r.value("tupian").toByteArray();
    return l;
}

// Leaves out `lei` and `tupian` on purpose of its callers: saveLayout needs the kind for its WHERE
// and adds the picture only on request, while restoreDefaults adds the kind itself.
QVariantMap columnsOf(const Layout& l)
{
    QVariantMap v;
    for (const Caption& c : kCaptions)
        v.insert(QLatin1String(c.column), l.*(c.field));
    v.insert(QStringLiteral("daxiao1"), l.titleSize);
    v.insert(QStringLiteral("daxiao2"), l.bodySize);
    v.insert(QStringLiteral("logo"), l.logo);
    return v;
}
}

bool loadLayout(CAdoConn& conn, const QString& kind, Layout* out)
{
    bool found = false;
    conn.ForEach(Sql("SELECT * FROM dian.xiaopiao WHERE lei=:lei AND userid=:userid").bind("lei", kind), [&](const QSqlRecord& r) {
        *out = fromRecord(r);
        found = true;
        return false;
    });
    return found;
}

Options loadOptions(CAdoConn& conn)
{
    Options o;
    // Only switched-on rows are selected, so an option whose row is missing or off keeps its
    // default of false.
    conn.ForEach(Sql("SELECT ming FROM dian.shezhi WHERE lei=:lei AND canshu=1 AND userid=:userid").bind("lei", kOptionGroup),
                 [&o](const QSqlRecord& r) {
                     // The rows are recognised by their Chinese text, which must match to the
                     // character; a name not listed here is passed over.
                     const QString m = r.value(0).toString();
                     if (m == QStringLiteral("商品标题显示编码")) o.code = true;
                     else if (m == QStringLiteral("商品标题显示货号")) o.itemNo = true;
                     else if (m == QStringLiteral("商品标题显示辅助类别")) o.aux = true;
                     else if (m == QStringLiteral("显示会员信息")) o.member = true;
                     else if (m == QStringLiteral("商品标题显示类别")) o.category = true;
                     return true;
                 });
    return o;
}

// A separator has to come in with the parts: with code and aux on, "A", "/1", "/2" and "/3" give
// "A/1/3".
QString itemName(const Options& o, const QString& name, const QString& code, const QString& itemNo, const QString& aux)
{
    return name + (o.code ? code : QString()) + (o.itemNo ? itemNo : QString()) + (o.aux ? aux : QString());
}

bool saveLayout(CAdoConn& conn, const Layout& l, bool withPicture, QString* error)
{
    return runUnit(conn, [&](QString* why) {
        QStringList sets;
        Sql sql;
        QVariantMap v = columnsOf(l);
        // Without the flag the column stays out of the SET list and the stored picture is left as
        // it is.
        if (withPicture)
            v.insert(QStringLiteral("tupian"), l.picture);
        // The SET list and the bindings come from the same entry, so each placeholder such as
        // title=:title has its value.
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            sets << it.key() + QStringLiteral("=:") + it.key();
            sql.bind(it.key(), it.value());
        }
        sql += QStringLiteral("UPDATE dian.xiaopiao SET %1 WHERE lei=:lei AND userid=:userid").arg(sets.join(QStringLiteral(", ")));
        sql.bind("lei", l.kind);
        if (!conn.ExecuteSQL(sql)) {
            *why = conn.lastError();
            return false;
        }
        // The log row belongs to the unit: when it cannot be written, the unit reports failure as
        // well.
        return operationlog::write(kLogText, why);
    }, error);
}

bool restoreDefaults(CAdoConn& conn, QString* error)
{
    // The template's rows, read before the unit.
    QList<Layout> rows;
    // Reading first means that a failed or empty read returns while the account's own rows are
    // still in place.
    CAdoConnQtsys templ;
    const bool read = templ.ForEach(Sql("SELECT * FROM xiaopiao ORDER BY xpid"), [&rows](const QSqlRecord& r) {
        Layout l = fromRecord(r);
        l.logo = 0;
        l.picture.clear();
        rows << l;
        return true;
    });
    if (!read || rows.isEmpty()) {
        if (error)
            *error = read ? kNoDefaultRows : templ.lastError();
        return false;
    }
    return runUnit(conn, [&](QString* why) {
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.xiaopiao WHERE userid=:userid"))) {
            *why = conn.lastError();
            return false;
        }
        for (const Layout& l : rows) {
            // columnsOf brings no picture column, so the new rows are inserted without one; the
            // logo switch was already set to 0 above.
            QVariantMap v = columnsOf(l);
            v.insert(QStringLiteral("userid"), 0);
            v.insert(QStringLiteral("lei"), l.kind);
            // An id of zero or less counts as a failed insert and ends the unit.
            if (conn.Insert(QStringLiteral("dian.xiaopiao"), v, QStringLiteral("xpid")) <= 0) {
                *why = conn.lastError();
                return false;
            }
        }
        // The option rows stay and are only switched off, after which loadOptions finds none with
        // canshu=1.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.shezhi SET canshu=0 WHERE lei=:lei AND userid=:userid").bind("lei", kOptionGroup))) {
            *why = conn.lastError();
            return false;
        }
        return true;
    }, error);
}

// The names pass through itemName, so the test print shows the chosen options. `card` and
// `refundCard` keep their defaults, which makes layoutRows print the cash lines, and `hasMember`
// is set so that a member block shows XXX instead of dashes.
Values sample(const Options& o, const QString& store)
{
    Values v;
    v.store = store;
    v.number = QStringLiteral("XX-XXXX-XX-XX-XXX");
    v.cashier = QStringLiteral("XXX");
    v.payMethod = QStringLiteral("XXXX");
    v.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString name = itemName(o, QStringLiteral("XXXX"), QStringLiteral("/编码"), QStringLiteral("/货号"), QStringLiteral("/辅助类别"));
    v.items = {{name, QStringLiteral("X"), QStringLiteral("XXX")}, {name, QStringLiteral("X"), QStringLiteral("XXX")}};
    v.discount = v.received = v.tendered = v.change = QStringLiteral("XXX");
    v.memberBlock = o.member;
    v.hasMember = true;
    v.memberCard = v.memberName = v.memberSpent = v.memberPoints = QStringLiteral("XXX");
    return v;
}
}
