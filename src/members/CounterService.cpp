// Finding a card and crediting a sale.
#include "members/CounterService.h"
#include "data/Money.h"
#include "members/MemberRules.h"
#include "members/Members.h"

#include <QSqlRecord>

namespace members {

namespace {
// The card with its type's switches and rules; a type without its rule row
// prices at 100 percent and earns nothing.
const char* const kCardSelect =
    "SELECT a.hyid, a.bianhao, a.ming, a.dianhua, a.zuofei, a.hylid, a.jine, a.yfjine, a.jifen, b.lei, "
    "b.zhekou AS zkflag, b.jifen AS jfflag, z.zhekou AS percent, j.bili "
    "FROM dian.hy a JOIN dian.hylei b ON b.hylid=a.hylid AND b.userid=a.userid "
    "LEFT JOIN dian.hyzhekou z ON z.hylid=a.hylid AND z.userid=a.userid "
    "LEFT JOIN dian.hyjifen j ON j.hylid=a.hylid AND j.userid=a.userid "
    "WHERE a.userid=:userid AND ";

Card cardOf(const QSqlRecord& r)
{
    Card c;
    c.hyid = r.value("hyid").toLongLong();
    c.bianhao = r.value("bianhao").toString();
    c.ming = r.value("ming").toString();
    c.dianhua = r.value("dianhua").toString();
    c.valid = r.value("zuofei").toString() == kValid;
    c.hylid = r.value("hylid").toLongLong();
    c.cardType = r.value("lei").toString();
    c.discount = r.value("zkflag").toInt() == 1;
    c.percent = r.value("percent").isNull() ? 100 : r.value("percent").toDouble();
    c.points = r.value("jfflag").toInt() == 1;
    c.bili = r.value("bili").toDouble();
    c.jine = r.value("jine").toDouble();
    c.yfjine = r.value("yfjine").toDouble();
    c.jifen = r.value("jifen").toDouble();
    return c;
}

// The points the card type of `hyid` earns on `amount` (0 where it earns
// none); *found false when there is no such card (or no valid one, with
// `validOnly`).
bool pointsOn(CAdoConn& conn, qint64 hyid, double amount, bool validOnly, bool* found, qint64* points, QString* error)
{
    *found = false;
    *points = 0;
    Sql sql("SELECT b.jifen AS jfflag, j.bili FROM dian.hy a JOIN dian.hylei b ON b.hylid=a.hylid AND b.userid=a.userid "
            "LEFT JOIN dian.hyjifen j ON j.hylid=a.hylid AND j.userid=a.userid WHERE a.hyid=:id AND a.userid=:userid");
    if (validOnly)
        sql += QStringLiteral(" AND a.zuofei=:valid");
    sql.bind("id", hyid);
    if (validOnly)
        sql.bind("valid", kValid);
    const bool read = conn.ForEach(sql, [&](const QSqlRecord& r) {
        *found = true;
        if (r.value("jfflag").toInt() == 1)
            *points = pointsEarned(r.value("bili").toDouble(), amount);
        return false;
    });
    if (!read)
        *error = conn.lastError();
    return read;
}

// `sign` × the amount and `points` added to the spending and the points;
// `validOnly` leaves a void card as it is.
bool changeMember(CAdoConn& conn, qint64 hyid, int sign, double amount, qint64 points, bool validOnly, Credit* credit,
                  QString* error)
{
    Sql sql("UPDATE dian.hy SET jine=ROUND(jine+:a, 2), jifen=jifen+:p WHERE hyid=:id AND userid=:userid");
    if (validOnly)
        sql += QStringLiteral(" AND zuofei=:valid");
    sql.bind("a", sign * amount).bind("p", sign * points).bind("id", hyid);
    if (validOnly)
        sql.bind("valid", kValid);
    if (!conn.ExecuteSQL(sql)) {
        *error = conn.lastError();
        return false;
    }
    credit->applied = conn.numRowsAffected() > 0;
    credit->points = credit->applied ? points : 0;
    return true;
}

// Applies `sign` × the amount and the points its card type earns to a valid card.
bool applySale(CAdoConn& conn, qint64 hyid, double amount, int sign, Credit* credit, QString* error)
{
    *credit = {};
    const double a = money::round2(amount);
    bool valid = false;
    qint64 points = 0;
    if (!pointsOn(conn, hyid, a, true, &valid, &points, error))
        return false;
    return !valid || changeMember(conn, hyid, sign, a, points, true, credit, error);
}
// Takes back what a posting applied with `sign` (+1 a sale's credit, -1 a
// return's debit): the amount and `points`, or where the document kept no
// points, what the card type's rate gives on the amount now.
bool undoApplied(CAdoConn& conn, qint64 hyid, int sign, double amount, std::optional<qint64> points, Credit* credit,
                 QString* error)
{
    *credit = {};
    const double a = money::round2(amount);
    if (!points) {
        bool found = false;
        qint64 p = 0;
        if (!pointsOn(conn, hyid, a, false, &found, &p, error))
            return false;
        points = p;
    }
    return changeMember(conn, hyid, -sign, a, *points, false, credit, error);
}
}

CardMatch findForSale(CAdoConn& conn, const QString& text)
{
    CardMatch m;
    if (text.isEmpty())
        return m;
    conn.ForEach(Sql(QString::fromUtf8(kCardSelect) + "(a.bianhao=:t1 OR a.ming=:t2 OR a.dianhua=:t3) AND a.zuofei=:valid "
                                                       "ORDER BY a.hyid")
                     .bind("t1", text)
                     .bind("t2", text)
                     .bind("t3", text)
                     .bind("valid", kValid),
                 [&](const QSqlRecord& r) {
                     if (m.matches++ == 0)
                         m.card = cardOf(r);
                     return true;
                 });
    return m;
}

std::optional<Card> cardByNumber(CAdoConn& conn, const QString& number)
{
    return conn.First(Sql(QString::fromUtf8(kCardSelect) + "a.bianhao=:n").bind("n", number), cardOf);
}

bool creditSale(CAdoConn& conn, qint64 hyid, double collected, Credit* credit, QString* error)
{
    return applySale(conn, hyid, collected, 1, credit, error);
}

bool takeBack(CAdoConn& conn, qint64 hyid, double amount, Credit* credit, QString* error)
{
    return applySale(conn, hyid, amount, -1, credit, error);
}

bool takeBackShare(CAdoConn& conn, qint64 hyid, double amount, const SaleShare& share, Credit* credit, QString* error)
{
    *credit = {};
    const double a = money::round2(amount);
    bool found = false;
    qint64 points = 0;
    if (!pointsOn(conn, hyid, a, false, &found, &points, error))
        return false;
    if (share.pointsLeft) {
        const qint64 left = qMax<qint64>(0, *share.pointsLeft);
        points = share.completes ? left : qMin(points, left);
    }
    return !found || changeMember(conn, hyid, -1, a, points, false, credit, error);
}

bool holdMember(CAdoConn& conn, qint64 hyid, QString* error)
{
    if (conn.engine() != Engine::PostgreSQL)
        return true;
    if (conn.GetRecordSet(Sql("SELECT hyid FROM dian.hy WHERE hyid=:id AND userid=:userid FOR UPDATE").bind("id", hyid)).IsOpen())
        return true;
    *error = conn.lastError();
    return false;
}

bool undoSaleCredit(CAdoConn& conn, qint64 hyid, double amount, std::optional<qint64> points, Credit* credit,
                    QString* error)
{
    return undoApplied(conn, hyid, 1, amount, points, credit, error);
}

bool undoReturnDebit(CAdoConn& conn, qint64 hyid, double amount, std::optional<qint64> points, Credit* credit,
                     QString* error)
{
    return undoApplied(conn, hyid, -1, amount, points, credit, error);
}
}
