#include "maintenance/Initialisation.h"
#include "app/OperationLog.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "maintenance/PeriodClearing.h"
#include "masterdata/Books.h"

namespace initialisation {
bool run(QString* error)
{
    if (!rights::isAdministrator()) {
        *error = rights::kAdminOnly;
        return false;
    }
    CAdoConn conn;
    // Postings under way finish first; those that follow find the books closed.
    return books::runExclusively(conn, [&](QString* err) {
        if (!clearing::run(conn, true, err))
            return false;
        // Every partner with an opening row takes its four balances from it;
        // one without keeps its own.
        const QString opening = QStringLiteral("(SELECT q.%1 FROM dian.qcdanwei q WHERE q.dwid=danwei.dwid AND q.userid=danwei.userid)");
        if (!conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.danwei SET yshou=%1, yshoud=%2, yfu=%3, yfud=%4 WHERE userid=:userid "
                                                "AND EXISTS (SELECT 1 FROM dian.qcdanwei q WHERE q.dwid=danwei.dwid AND q.userid=danwei.userid)")
                                     .arg(opening.arg("yshou"), opening.arg("yshoud"), opening.arg("yfu"), opening.arg("yfud")))))
            return false;
        return operationlog::write(kTitle, err);
    }, error);
}
}
