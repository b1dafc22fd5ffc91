#pragma once
// The rows a store account needs before its screens work: the administrator
// employee, the settings switches, receipt layout, permission categories,
// income and expense accounts with their opening balances, units, SMS
// signature, cash payment and SMS templates. Each table is filled only while
// the account has no row in it; the templates come from the local settings
// file. Everything runs as one unit of work.
#include "data/AdoConn.h"

#include <QString>
#include <functional>

namespace firstrun {
inline const QString kAdminNumber = QStringLiteral("admin");
inline const QString kCash = QStringLiteral("现金付款");

// Adds the account's administrator employee with the default password and
// its performance row, through `conn` (whose account is the new one).
// Returns the employee's key, 0 on failure.
qint64 addAdministrator(CAdoConn& conn, const QString& tel);

// Reads the page sizes of the long lists into theApp.
void readPageSizes();

// Seeds theApp's account. `progress` (may be empty) gets 1..kSteps as the steps end.
inline constexpr int kSteps = 7;
// False with *error when the unit failed (nothing of it stays).
bool SeedDefaultData(QString* error, const std::function<void(int)>& progress = {});
}
