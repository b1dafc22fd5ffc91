// Payments from a card's stored value, a return's refund onto it, and their undoing.
#include "data/Money.h"
#include "members/CounterService.h"
#include "members/Members.h"

#include <QSqlRecord>

namespace members {

namespace {
const QString kPaymentLei = QStringLiteral("消费");
const QString kRefundLei = QStringLiteral("退货");
constexpr int kSettled = 0, kReversed = 1, kUnsettled = 2;

// Gives the members the amounts of the movements `taken` returned (hyid,
// jine2); a void card gets its money back too.
bool giveBack(CAdoConn& conn, const CRecordset& taken, double* givenBack, QString* error)
{
    double sum = 0;
    for (int row = 0; row < taken.GetRecordCount(); ++row) {
        const qint64 hyid = taken.at(row, taken.columnIndex(QStringLiteral("hyid"))).toLongLong();
        const double amount = money::round2(taken.at(row, taken.columnIndex(QStringLiteral("jine2"))).toDouble());
        if (!conn.ExecuteSQL(Sql("UPDATE dian.hy SET yfjine=ROUND(yfjine+:a, 2) WHERE hyid=:id AND userid=:userid")
                                 .bind("a", amount)
                                 .bind("id", hyid))) {
            *error = conn.lastError();
            return false;
        }
        sum += amount;
    }
    if (givenBack)
        *givenBack = money::round2(sum);
    return true;
}

// The movements are taken by the statement that changes them, so a second
// void or reversal running at the same moment finds none left to give back.
bool undo(CAdoConn& conn, const Sql& take, double* givenBack, QString* error)
{
    const CRecordset taken = conn.GetRecordSet(take);
    if (!taken.IsOpen()) {
        *error = conn.lastError();
        return false;
    }
    return giveBack(conn, taken, givenBack, error);
}

// Takes back document `number`'s settled movements of kind `lei` (marked
// reversed), their amounts given back to their cards.
bool reverseMovements(CAdoConn& conn, const QString& number, const QString& lei, double* givenBack, QString* error)
{
    return undo(conn,
                Sql("UPDATE dian.hyczmx SET hong=:reversed WHERE bianhao=:b AND lei=:lei AND hong=:settled "
                    "AND userid=:userid RETURNING hyid, jine2")
                    .bind("reversed", kReversed)
                    .bind("b", number)
                    .bind("lei", lei)
                    .bind("settled", kSettled),
                givenBack, error);
}

// The card movement row of a payment or a refund: jine2 what it took off
// the card's consumption, jine3 the balance after it.
bool writeMovement(CAdoConn& conn, const QString& lei, const QString& number, qint64 hyid, qint64 ygid, double taken,
                   double balance, const QString& memo, int hong, QString* error)
{
    if (conn.Insert(QStringLiteral("dian.hyczmx"),
                    {{"userid", 0}, {"lei", lei}, {"bianhao", number}, {"hyid", hyid}, {"ygid", ygid},
                     {"jine0", 0}, {"jine1", 0}, {"jine2", taken}, {"jine3", balance}, {"beizhu", memo},
                     {"hong", hong}},
                    QStringLiteral("czmxid"))
        != 0)
        return true;
    *error = conn.lastError();
    return false;
}
}

PayResult payFromCard(CAdoConn& conn, const CardPayment& p, double* balance, QString* error)
{
    const double amount = money::round2(p.amount);
    if (amount <= 0)
        return PayResult::Refused;
    // The balance is tested by the update itself: under the row lock it sees
    // every payment committed before it.
    const CRecordset after = conn.GetRecordSet(
        Sql("UPDATE dian.hy SET yfjine=ROUND(yfjine-:a, 2) "
            "WHERE hyid=:id AND zuofei=:valid AND yfjine>=:covered AND userid=:userid RETURNING yfjine")
            .bind("a", amount)
            .bind("id", p.hyid)
            .bind("valid", kValid)
            .bind("covered", amount));
    if (!after.IsOpen()) {
        *error = conn.lastError();
        return PayResult::Failed;
    }
    if (after.IsEOF())
        return PayResult::Refused;
    const double left = money::round2(after.toDouble(QStringLiteral("yfjine")));
    if (!writeMovement(conn, kPaymentLei, p.number, p.hyid, p.ygid, amount, left, p.memo, p.unsettled ? kUnsettled : kSettled,
                       error))
        return PayResult::Failed;
    if (balance)
        *balance = left;
    return PayResult::Paid;
}

namespace {
// What is left of sale `s`'s payment from card `id` after its returns.
Sql cardLeft(const QString& saleNumber, qint64 hyid)
{
    return Sql("SELECT (SELECT COALESCE(SUM(jine2), 0) FROM dian.hyczmx WHERE bianhao=:s AND lei=:paid AND hong=:settled "
               "AND hyid=:id AND userid=:userid) + (SELECT COALESCE(SUM(jine2), 0) FROM dian.hyczmx WHERE beizhu=:s "
               "AND lei=:refund AND hong=:settled AND hyid=:id AND userid=:userid)")
        .bind("s", saleNumber)
        .bind("paid", kPaymentLei)
        .bind("refund", kRefundLei)
        .bind("settled", kSettled)
        .bind("id", hyid);
}
}

std::optional<SaleCard> saleCardPayment(CAdoConn& conn, const QString& saleNumber, bool* ok)
{
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT a.hyid, b.bianhao, b.yfjine, b.zuofei, a.jine2 FROM dian.hyczmx a JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
            "WHERE a.bianhao=:s AND a.lei=:paid AND a.hong=:settled AND a.userid=:userid")
            .bind("s", saleNumber)
            .bind("paid", kPaymentLei)
            .bind("settled", kSettled));
    *ok = rs.IsOpen();
    if (!*ok || rs.IsEOF())
        return std::nullopt;
    SaleCard c;
    c.hyid = rs.toInt("hyid");
    c.cardNumber = rs.GetCollect("bianhao");
    c.balance = money::round2(rs.toDouble("yfjine"));
    c.paid = money::round2(rs.toDouble("jine2"));
    c.valid = rs.GetCollect("zuofei") == kValid;
    const QVariant left = conn.Scalar(cardLeft(saleNumber, c.hyid));
    *ok = left.isValid();
    c.refunded = money::round2(c.paid - left.toDouble());
    return *ok ? std::optional<SaleCard>(c) : std::nullopt;
}

PayResult refundToCard(CAdoConn& conn, const CardRefund& r, double* balance, QString* error)
{
    const double amount = money::round2(r.amount);
    if (amount <= 0)
        return PayResult::Refused;
    // The card's row first: a second return of the same sale waits here and
    // then sees this one's movement in what is left. A card made void takes
    // nothing back: the refund goes out in money.
    const CRecordset after = conn.GetRecordSet(Sql("UPDATE dian.hy SET yfjine=ROUND(yfjine+:a, 2) WHERE hyid=:id AND zuofei=:valid "
                                                   "AND userid=:userid RETURNING yfjine")
                                                   .bind("a", amount)
                                                   .bind("id", r.hyid)
                                                   .bind("valid", kValid));
    if (!after.IsOpen()) {
        *error = conn.lastError();
        return PayResult::Failed;
    }
    if (after.IsEOF())
        return conn.Scalar(Sql("SELECT count(*) FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", r.hyid)).toInt() > 0
                   ? PayResult::Void
                   : PayResult::Refused;
    const QVariant left = conn.Scalar(cardLeft(r.saleNumber, r.hyid));
    if (!left.isValid()) {
        *error = conn.lastError();
        return PayResult::Failed;
    }
    if (amount > money::round2(left.toDouble()))
        return PayResult::Refused;
    const double now = money::round2(after.toDouble(QStringLiteral("yfjine")));
    if (!writeMovement(conn, kRefundLei, r.number, r.hyid, r.ygid, -amount, now, r.saleNumber, kSettled, error))
        return PayResult::Failed;
    if (balance)
        *balance = now;
    return PayResult::Paid;
}

std::optional<CardRefund> cardRefundOf(CAdoConn& conn, const QString& number)
{
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT a.hyid, a.jine2, a.jine3, a.beizhu, b.bianhao AS card FROM dian.hyczmx a LEFT JOIN dian.hy b "
            "ON b.userid=a.userid AND b.hyid=a.hyid WHERE a.bianhao=:b AND a.lei=:lei AND a.userid=:userid")
            .bind("b", number)
            .bind("lei", kRefundLei));
    if (!rs.IsOpen() || rs.IsEOF())
        return std::nullopt;
    CardRefund r;
    r.number = number;
    r.saleNumber = rs.GetCollect("beizhu");
    r.hyid = rs.toInt("hyid");
    r.amount = money::round2(-rs.toDouble("jine2"));
    r.balance = money::round2(rs.toDouble("jine3"));
    r.cardNumber = rs.GetCollect("card");
    return r;
}

bool reverseCardRefunds(CAdoConn& conn, const QString& number, double* takenBack, QString* error)
{
    // jine2 holds the refund negative: giving it "back" takes it off.
    double sum = 0;
    if (!reverseMovements(conn, number, kRefundLei, &sum, error))
        return false;
    if (takenBack)
        *takenBack = -sum;
    return true;
}

bool settleCardPayments(CAdoConn& conn, const QString& number, QString* error)
{
    if (conn.ExecuteSQL(Sql("UPDATE dian.hyczmx SET hong=:settled WHERE bianhao=:b AND lei=:lei AND hong=:unsettled "
                            "AND userid=:userid")
                            .bind("settled", kSettled)
                            .bind("b", number)
                            .bind("lei", kPaymentLei)
                            .bind("unsettled", kUnsettled)))
        return true;
    *error = conn.lastError();
    return false;
}

bool voidCardPayments(CAdoConn& conn, const QString& number, double* givenBack, QString* error)
{
    return undo(conn,
                Sql("DELETE FROM dian.hyczmx WHERE bianhao=:b AND lei=:lei AND hong=:unsettled AND userid=:userid "
                    "RETURNING hyid, jine2")
                    .bind("b", number)
                    .bind("lei", kPaymentLei)
                    .bind("unsettled", kUnsettled),
                givenBack, error);
}

bool reverseCardPayments(CAdoConn& conn, const QString& number, double* givenBack, QString* error)
{
    return reverseMovements(conn, number, kPaymentLei, givenBack, error);
}
}
