/*
 * Deletes master records as their plans describe. run takes the plans in order, each with its use
 * tests, its refusal and its deletes, and adds one log row, all in one runUnit lambda, so a later
 * plan's refusal fails the unit for the earlier ones too.
 */
#include "masterdata/RecordRemoval.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "data/UnitOfWork.h"
#include "masterdata/PartnerTexts.h"

namespace removal {

namespace {
// One list of binds serves all statements of a plan, so a value whose placeholder does not occur
// in this text is skipped.
Sql bound(const QString& text, const Plan& plan)
{
    Sql sql(text);
    for (const auto& b : plan.binds)
        if (sql.hasPlaceholder(b.first))
            sql.bind(b.first, b.second);
    return sql;
}
}  // namespace

bool inUse(CAdoConn& conn, const Plan& plan)
{
    // The condition needs its brackets because AND binds tighter than OR: without them "ygid1=:id
    // OR ygid2=:id" would also match rows of other accounts.
    for (const UseTest& u : plan.uses)
        if (conn.Scalar(bound("SELECT 1 FROM dian." + u.table + " WHERE (" + u.condition + ") AND userid=:userid", plan))
                .isValid())
            return true;
    return false;
}

bool run(CAdoConn& conn, const QList<Plan>& plans, const QString& inUseText, const QString& logText)
{
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        for (const Plan& p : plans) {
            if (inUse(conn, p)) {
                *err = inUseText;
                return false;
            }
            if (p.refusal) {
                *err = p.refusal(conn);
                if (!err->isEmpty())
                    return false;
            }
            for (const QString& d : p.deletes)
                if (!conn.ExecuteSQL(bound(d, p)))
                    return false;
        }
        return operationlog::write(logText, err);
    }, &error);
    if (!ok)
        prompt::warning(error, partnertexts::kError);
    return ok;
}

}  // namespace removal
