/*
 * Finds the members whose birthday falls in a reminder period. A stored rule and today's date go
 * into window(), which lists the matching month-days in the solar and the lunar calendar;
 * condition() turns these into a list filter, and count() and message() give the number and its
 * sentence. Dates are compared as "MM-DD" text, so the year of birth plays no part.
 */
#include "members/Birthdays.h"
#include "app/Rights.h"

#include "data/ServerTime.h"
#include "data/UnitOfWork.h"
#include "members/MemberTexts.h"
#include "members/Nongli.h"

#include <QSet>
#include <QSqlRecord>

namespace birthdays {

namespace {
// While valid, this date replaces the server's in today(); an invalid date switches back.
QDate g_today;

// The zeros matter because the text is compared with five characters of chusheng: month 3 and day
// 7 must give "03-07".
QString monthDay(int month, int day)
{
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

// The placeholders of a list of values: ":bd_s0, :bd_s1, ...".
QString bindAll(ListFilter* f, const QString& prefix, const QStringList& values)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        f->bind(name, values[i]);
        names << QLatin1Char(':') + name;
    }
    return names.join(QStringLiteral(", "));
}
}

std::optional<Rule> rule(CAdoConn& conn)
{
    return conn.First(Sql("SELECT tixing, tian FROM dian.hyshengri WHERE userid=:userid ORDER BY hysrid"), [&](const QSqlRecord& r) {
        return Rule{r.value(0).toString(), r.value(1).toInt()};
    });
}

bool saveRule(CAdoConn& conn, Rule r, QString* error)
{
    // The rule belongs to the member list: changing it needs its operate level.
    if (!rights::check(membertexts::kFnMembers, rights::Operate)) {
        error->clear();  // the refusal has been shown
        return false;
    }
    // Zero days before or after is the same as today, so it is stored in that one form.
    if (r.tian == 0)
        r.tixing = kToday;
    return runUnit(conn, [&](QString*) {
        return conn.ExecuteSQL(Sql("INSERT INTO dian.hyshengri (userid, tixing, tian) VALUES (:userid, :t, :n) "
                                   "ON CONFLICT (userid) DO UPDATE SET tixing=excluded.tixing, tian=excluded.tian")
                                   .bind("t", r.tixing)
                                   .bind("n", r.tian));
    }, error);
}

// kBefore looks ahead from today and kAfter looks back, with today included in both. A rule of 2
// days before, on 27 February 2025, covers 27 and 28 February and 1 March, and the solar list also
// gets "02-29".
Window window(const Rule& r, const QDate& today)
{
    // More than a year of days names every day anyway.
    const int n = qBound(0, r.tian, 370);
    QDate first = today, last = today;
    if (r.tixing == kBefore)
        last = today.addDays(n);
    else if (r.tixing == kAfter)
        first = today.addDays(-n);
    QSet<QString> solar, lunar;
    Window w;
    const CNongli nongli;
    // The set drops month-days met twice, as in a span longer than a year, while the list keeps
    // them in date order.
    const auto add = [](QSet<QString>* seen, QStringList* out, const QString& md) {
        if (!seen->contains(md)) {
            seen->insert(md);
            out->append(md);
        }
    };
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        add(&solar, &w.solar, monthDay(d.month(), d.day()));
        // 29 February is kept on 28 February in a year without one.
        if (d.month() == 2 && d.day() == 28 && !QDate::isLeapYear(d.year()))
            add(&solar, &w.solar, monthDay(2, 29));
        LunarDate l;
        // A day the lunar calendar cannot convert still counts for solar birthdays.
        if (!nongli.SolarToLunar(d, &l))
            continue;
        add(&lunar, &w.lunar, monthDay(l.month, l.day));
        // Day 30 is kept on the 29th of a month that has 29 days this year.
        LunarDate next;
        // If the day after the 29th is a first, the month has no day 30.
        if (l.day == 29 && nongli.SolarToLunar(d.addDays(1), &next) && next.day == 1)
            add(&lunar, &w.lunar, monthDay(l.month, 30));
    }
    return w;
}

ListFilter condition(const Window& w)
{
    // substr(a.chusheng,6,5) is the expression of the members' birthday index.
    ListFilter f;
    QStringList parts;
    if (!w.solar.isEmpty())
        parts << QStringLiteral("(a.nong=0 AND substr(a.chusheng,6,5) IN (%1))").arg(bindAll(&f, QStringLiteral("bd_s"), w.solar));
    if (!w.lunar.isEmpty())
        parts << QStringLiteral("(a.nong=1 AND substr(a.chusheng,6,5) IN (%1))").arg(bindAll(&f, QStringLiteral("bd_l"), w.lunar));
    // With no days at all the filter must match nobody, and "1=0" also keeps the SQL valid.
    f.where = parts.isEmpty() ? QStringLiteral("1=0") : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return f;
}

qint64 count(CAdoConn& conn, const ListFilter& cond, const ListFilter& more)
{
    // The extra filter is put in brackets so that an OR inside it cannot escape the other
    // conditions.
    Sql sql(QStringLiteral("SELECT count(a.hyid) FROM dian.hy a JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid "
                           "WHERE a.userid=:userid AND ")
            + cond.where + (more.isEmpty() ? QString() : QStringLiteral(" AND (") + more.where + QLatin1Char(')')));
    for (const auto& b : cond.binds + more.binds)
        sql.bind(b.first, b.second);
    const QVariant n = conn.Scalar(sql);
    // -1 tells a query without a result apart from a true count of 0.
    return n.isValid() ? n.toLongLong() : -1;
}

QString message(const Rule& r, qint64 n)
{
    // The arguments change places between the two sentences: days come first here, the count comes
    // first below.
    if (r.tixing == kBefore)
        return QStringLiteral("%1天以内有%2名会员即将过生日!").arg(r.tian).arg(n);
    if (r.tixing == kAfter)
        return QStringLiteral("有%1名会员在不到%2天前过生日!").arg(n).arg(r.tian);
    return QStringLiteral("今天有%1名会员过生日!").arg(n);
}

QDate today(AdoConnBase& conn)
{
    if (g_today.isValid())
        return g_today;
    // The server's clock comes first, and this computer's date is used if the server gives no
    // valid time.
    const QDateTime now = servertime::now(conn);
    return now.isValid() ? now.date() : QDate::currentDate();
}

void setTodayForTests(const QDate& d) { g_today = d; }
}
