#pragma once
// The operation log: one row of yonghu.rizhi per action, for the signed-in
// account and employee. Written inside the action's unit of work when one is
// open (the account catalog shares the central connection).
#include "data/AdoConn.h"

#include <QString>

namespace operationlog {
inline const QString kLogin = QStringLiteral("登录");

// Adds a row with the server's time; false when the statement failed, its
// error in *error when given.
bool write(const QString& neirong, QString* error = nullptr);
// The same row through `conn`, inside the unit of work open on it (an
// action running on a connection of its own).
// The account is the connection's.
bool write(CAdoConn& conn, const QString& neirong, QString* error = nullptr);
// Adds the sign-in row of theApp's employee at theApp.m_strLoginTime and
// returns its key (0 on failure).
qint64 writeSignIn();
}
