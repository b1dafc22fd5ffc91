/*
 * Finds or adds a payment method, and moves a handler's or a partner's running totals by relative
 * updates. The statement builders only round, bind and return; addPerformance runs the handler's
 * statement itself, while the partner's is left to the caller to execute.
 */
#include "documents/PostingRows.h"
#include "data/Money.h"
#include "documents/Messages.h"

namespace postingrows {

namespace {
bool failed(CAdoConn& conn, QString* error)
{
    // A text already in *error is kept, so it must come in empty for the database's message to
    // show.
    if (error && error->isEmpty())
        *error = conn.lastError();
    return false;
}
}

bool paymentMethod(CAdoConn& conn, const QString& text, qint64* fsid, QString* error)
{
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        if (error)
            *error = doc::msg::kFillPayMethod;
        return false;
    }
    // A method the account has is found by one read. A new one is added;
    // another computer adding the same text at once makes the insert wait
    // for it and then add nothing, and the second read finds its row.
    const Sql find = Sql("SELECT fsid FROM dian.spxsfangshi WHERE fangshi=:f AND userid=:userid").bind("f", name);
    QVariant id = conn.Scalar(find);
    if (!id.isValid()) {
        if (!conn.ExecuteSQL(Sql("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (:userid, :f) ON CONFLICT DO NOTHING")
                                 .bind("f", name)))
            return failed(conn, error);
        id = conn.Scalar(find);
    }
    // *fsid is written only once a row was read; on failure it keeps its old value.
    if (!id.isValid())
        return failed(conn, error);
    *fsid = id.toLongLong();
    return true;
}

std::optional<Sql> performanceUpdate(qint64 ygid, double quantity, double amount)
{
    if (ygid == 0)
        return std::nullopt;
    // The operator is fixed at plus, so taking back needs negative figures: 3 pieces for 45.50 are
    // undone with -3 and -45.50.
    return Sql(QStringLiteral("UPDATE dian.ygyeji SET %1, %2 WHERE ygid=:ygid AND userid=:userid")
                   .arg(money::inPlace(QStringLiteral("shu"), QStringLiteral("+"), QStringLiteral(":q"), money::kQuantityDecimals),
                        money::inPlace(QStringLiteral("jine"), QStringLiteral("+"), QStringLiteral(":a"))))
        .bind("q", money::roundTo(quantity, 4))
        .bind("a", money::round2(amount))
        .bind("ygid", ygid);
}

bool addPerformance(CAdoConn& conn, qint64 ygid, double quantity, double amount, QString* error)
{
    const std::optional<Sql> update = performanceUpdate(ygid, quantity, amount);
    // No statement counts as success; failed() is reached only when the execution returned false.
    return !update || conn.ExecuteSQL(*update) || failed(conn, error);
}

Sql partnerUpdate(const QString& bookedColumn, const QString& paidColumn, int sign, qint64 dwid, double booked,
                  double cash)
{
    // Zero also selects minus, so callers must skip the update for a sign of 0. With -1, booked
    // 100 and cash 40 are both subtracted.
    const QString op = sign > 0 ? QStringLiteral("+") : QStringLiteral("-");
    return Sql(QStringLiteral("UPDATE dian.danwei SET %1, %2 WHERE dwid=:dwid AND userid=:userid")
                   .arg(money::inPlace(bookedColumn, op, QStringLiteral(":a")), money::inPlace(paidColumn, op, QStringLiteral(":b"))))
        .bind("a", money::round2(booked))
        .bind("b", money::round2(cash))
        .bind("dwid", dwid);
}
}
