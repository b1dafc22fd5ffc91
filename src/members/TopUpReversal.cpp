/*
 * Takes a top-up back in two layers. reverse() handles the user's side, meaning right, question
 * and kind, and then hands the serial to the shared reversal. reverseTopUp() does the work on the
 * tables, marking the movements and lowering the balances.
 */
#include "members/TopUpReversal.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "documents/Reversal.h"
#include "members/MemberTexts.h"
#include "members/TopUp.h"

#include <QSqlRecord>

namespace doc::reversal {

// Stops at the first failing statement with its text in *error and undoes nothing itself, so the
// caller has to roll back what was already written.
bool reverseTopUp(Context& c, QString* error)
{
    // The top-up's movement rows, each crediting its member once.
    QList<QPair<qint64, double>> credits;
    // Read before the update below: once hong is 1 this condition would find no rows, and the
    // amounts to take back would be lost.
    if (!c.conn.ForEach(Sql("SELECT hyid, jine1 FROM dian.hyczmx WHERE bianhao=:b AND lei='充值' AND hong=0 AND userid=:userid")
                            .bind("b", c.number),
                        [&](const QSqlRecord& r) {
                            credits.append({r.value(0).toLongLong(), r.value(1).toDouble()});
                            return true;
                        })) {
        *error = c.conn.lastError();
        return false;
    }
    if (!c.conn.ExecuteSQL(Sql("UPDATE dian.hyczmx SET hong=1 WHERE bianhao=:b AND lei='充值' AND hong=0 AND userid=:userid")
                               .bind("b", c.number))) {
        *error = c.conn.lastError();
        return false;
    }
    // The credited amount goes back, bonus included, not the cash. A card at 100 with 120 credited
    // ends at -20; nothing here stops a negative balance, as kAsk warns.
    for (const auto& [hyid, credited] : credits)
        if (!c.conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.hy SET %1 WHERE hyid=:id AND userid=:userid")
                                       .arg(money::inPlace(QStringLiteral("yfjine"), QStringLiteral("-"), QStringLiteral(":c"))))
                                   .bind("c", money::round2(credited))
                                   .bind("id", hyid))) {
            *error = c.conn.lastError();
            return false;
        }
    return true;
}
}  // namespace doc::reversal

namespace topupreversal {

bool reverse(const QString& serial, const QString& lei, const QString& connectionName)
{
    if (!rights::check(membertexts::kFnTopUp, rights::Operate))
        return false;
    if (!prompt::yes(kAsk))
        return false;
    // Tested after the question, so a "消费" row is asked about first and then refused.
    if (lei != QStringLiteral("充值")) {
        prompt::warning(kNotTopUp);
        return false;
    }
    return doc::reversal::reverse(serial, topup::kKind, connectionName, {kLogText, kAlreadyReversed})
           == doc::reversal::Outcome::Reversed;
}
}
