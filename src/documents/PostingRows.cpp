#include "documents/PostingRows.h"
#include "data/Money.h"
#include "documents/Messages.h"

namespace postingrows {

namespace {
bool failed(CAdoConn& conn, QString* error)
{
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
    if (!id.isValid())
        return failed(conn, error);
    *fsid = id.toLongLong();
    return true;
}

std::optional<Sql> performanceUpdate(qint64 ygid, double quantity, double amount)
{
    if (ygid == 0)
        return std::nullopt;
    return Sql("UPDATE dian.ygyeji SET shu=shu+:q, jine=jine+:a WHERE ygid=:ygid AND userid=:userid")
        .bind("q", money::roundTo(quantity, 4))
        .bind("a", money::round2(amount))
        .bind("ygid", ygid);
}

bool addPerformance(CAdoConn& conn, qint64 ygid, double quantity, double amount, QString* error)
{
    const std::optional<Sql> update = performanceUpdate(ygid, quantity, amount);
    return !update || conn.ExecuteSQL(*update) || failed(conn, error);
}
}
