/*
 * Renders the kept summary tables and the same figures added up from their detail rows as two
 * texts that must be equal. stored() and summed() each pass a list of labelled queries to
 * rowsOf(), which prints one line a row. The two lists must stay in step: same labels, same order,
 * same columns and same sorting, or equal figures would give different texts. No query is limited
 * to one account, so a comparison covers all accounts in the store.
 */
#include "SummaryCheck.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "documents/StockMonths.h"

#include <QSqlRecord>

namespace summarycheck {
namespace {
// Each query's rows under its label, every figure to 4 places (texts as they stand).
QString rowsOf(const QList<QPair<QString, QString>>& labelled)
{
    CAdoConnYonghu any;
    QString out;
    for (const auto& [label, sql] : labelled) {
        const bool read = any.ForEach(Sql(sql), [&](const QSqlRecord& r) {
            out += label;
            for (int i = 0; i < r.count(); ++i) {
                bool number = false;
                const double v = r.value(i).toDouble(&number);
                // Four fixed places make a whole number and a decimal of the same value read
                // alike: 10 and 10.0 both give "10.0000". A code such as "K5" is no number and
                // stays as it is.
                out += QLatin1Char(' ') + (number ? QString::number(v, 'f', 4) : r.value(i).toString());
            }
            out += QLatin1Char('\n');
            return true;
        });
        // A failed query leaves its label and the engine's error in the text, so the comparison
        // shows the reason.
        if (!read)
            out += label + QStringLiteral(" failed: ") + any.lastError() + QLatin1Char('\n');
    }
    return out;
}
}

QString stored()
{
    return rowsOf({
        {"months", "SELECT userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid FROM dian.spmingxiyue "
                   "ORDER BY userid, spid, ckid, yue"},
        {"product", "SELECT userid, spid, shu, jine FROM dian.spxs WHERE shu<>0 OR jine<>0 ORDER BY userid, spid"},
        {"store", "SELECT userid, spid, did, shu, jine FROM dian.spxsdian WHERE shu<>0 OR jine<>0 ORDER BY userid, spid, did"},
        {"year", "SELECT userid, spid, nian, nshu, njine FROM dian.spxsfenxi WHERE nshu<>0 OR njine<>0 ORDER BY userid, spid, nian"},
        {"customer", "SELECT userid, dwid, xiaoshou, tuihuo, jine, shu FROM dian.dwxiaoshou ORDER BY userid, dwid"},
        {"bookings", "SELECT userid, yue, SUM(jine), SUM(shu), shouzhi, km_bianhao FROM dian.mingxiyue "
                     "GROUP BY userid, km_bianhao, shouzhi, yue HAVING SUM(shu)<>0 OR SUM(jine)<>0 "
                     "ORDER BY userid, km_bianhao, shouzhi, yue"},
        {"booking days", "SELECT userid, ri, SUM(jine), SUM(shu), shouzhi, km_bianhao FROM dian.mingxiri "
                         "GROUP BY userid, km_bianhao, shouzhi, ri HAVING SUM(shu)<>0 OR SUM(jine)<>0 "
                         "ORDER BY userid, km_bianhao, shouzhi, ri"},
    });
}

QString summed()
{
    const Engine e = Database::engine();
    // Year and month become one number, as in 2024*100+3 = 202403, to match yue.
    const QString month = QStringLiteral("(%1*100+%2)").arg(dialect::yearOf(e, "shijian"), dialect::monthOf(e, "shijian"));
    // Used twice below, once with the row's own ckid and once with 0: a receipt of 10 into
    // warehouse 3 counts in the line for 3 and in the line for 0.
    const QString moved = QStringLiteral("SELECT userid, spid, %1 AS ck, %2 AS yue, ruku, chuku, bdjine, spmxid "
                                         "FROM dian.spmingxi WHERE hong=0");
    // Sums sales less returns; the HAVING drops the all-zero totals that stored() leaves out with
    // its WHERE.
    const QString total = QStringLiteral("SELECT userid, spid%1, SUM(xiaoshou-tuihuo), SUM(%2) FROM dian.spxsmingxi WHERE hong=0 "
                                         "GROUP BY userid, spid%1 HAVING SUM(xiaoshou-tuihuo)<>0 OR SUM(%2)<>0 ORDER BY userid, spid%1");
    const QString year = dialect::yearOf(e, "shijian");
    // COALESCE puts bookings without a direction or account code under the empty text, and
    // COUNT(*) is what the stored shu must equal.
    const QString booked = QStringLiteral("SELECT userid, p, SUM(jine), COUNT(*), shouzhi, km_bianhao FROM (SELECT userid, "
                                          "COALESCE(shouzhi, '') AS shouzhi, COALESCE(km_bianhao, '') AS km_bianhao, %1 AS p, jine "
                                          "FROM dian.mingxi WHERE hong=0) x GROUP BY userid, km_bianhao, shouzhi, p "
                                          "ORDER BY userid, km_bianhao, shouzhi, p");
    // bdjine is split by its sign into incoming and outgoing amounts, both positive. For customers
    // the amount of a return line is subtracted. A day is the month times 100 plus the day: 202403
    // and 5 give 20240305.
    return rowsOf({
        {"months", QStringLiteral("SELECT userid, spid, ck, yue, SUM(ruku), SUM(chuku), SUM(CASE WHEN bdjine>0 THEN bdjine ELSE 0 END), "
                                  "SUM(CASE WHEN bdjine<0 THEN -bdjine ELSE 0 END), MIN(spmxid), MAX(spmxid) "
                                  "FROM (%1 UNION ALL %2) x GROUP BY userid, spid, ck, yue ORDER BY userid, spid, ck, yue")
                       .arg(moved.arg("ckid", month), moved.arg("0", month))},
        {"product", total.arg(QString(), QStringLiteral("spxsjine"))},
        {"store", total.arg(QStringLiteral(", did"), QStringLiteral("spxsdjine"))},
        {"year", QStringLiteral("SELECT userid, spid, %1, SUM(xiaoshou), SUM(jine) FROM dian.spxsmingxi WHERE hong=0 AND xiaoshou<>0 "
                                "GROUP BY userid, spid, %1 ORDER BY userid, spid, %1")
                     .arg(year)},
        {"customer", "SELECT userid, dwid, SUM(xiaoshou), SUM(tuihuo), SUM(CASE WHEN tuihuo<>0 THEN -jine ELSE jine END), "
                     "COUNT(*) FROM dian.spxsmingxi WHERE hong=0 AND dwid<>0 GROUP BY userid, dwid ORDER BY userid, dwid"},
        {"bookings", booked.arg(stockmonths::monthExpr(e, QStringLiteral("shijian")))},
        {"booking days", booked.arg(QStringLiteral("(%1*100+%2)").arg(stockmonths::monthExpr(e, QStringLiteral("shijian")),
                                                                      dialect::dayOf(e, QStringLiteral("shijian"))))},
    });
}
}
