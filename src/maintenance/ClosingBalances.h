#pragma once
// The figures a period ends with: into the closing archive (qmkucun,
// qmckkucun, qmdanwei, qmkemu, under running keys from 1) and, on the
// server, as the next period's opening balances (qckucun, qcckkucun,
// qcdanwei, qckemu). Both read the same moment inside the closing's unit.
#include "data/AdoConn.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace closing {

// An account's closing amount: its opening amount plus its valid ledger
// rows (hong 0), for the accounts that have an opening row.
struct AccountAmount {
    QVariant kmid;
    QVariant jine;
};
bool closingAmounts(CAdoConn& source, QList<AccountAmount>* out, QString* error);

// step: the progress text; done/total: rows of the step. False stops.
using StepProgress = std::function<bool(const QString& step, qint64 done, qint64 total)>;

// Writes the four closing tables into the archive open as `target`.
bool writeClosingTables(CAdoConn& source, const QString& target, const QList<AccountAmount>& amounts,
                        const StepProgress& progress, QString* error);

// Replaces the account's opening tables with the closing position.
bool rollForward(CAdoConn& conn, const QList<AccountAmount>& amounts, const StepProgress& progress, QString* error);
}
