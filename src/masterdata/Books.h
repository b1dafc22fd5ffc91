#pragma once
// Whether the account's books are open (a kaizhang row with kai '开').
// Postings are refused before that.
#include "data/AdoConn.h"

#include <functional>

namespace books {
inline const QString kNotOpen = QStringLiteral("错误:系统在开账之前不能录入账目!");

// *ok is false when the database could not be asked.
bool areOpen(CAdoConn& conn, bool* ok = nullptr);
// The same test as a scalar subquery, for statements that ask it with
// other things (it binds :books_open).
QString openTest();
inline const QString kOpenMark = QStringLiteral("开");

// The account lock between a period-end closing and the period's writers.
// Postings, reversals, settlements, top-ups and points redemptions hold it
// shared inside their own unit, first of all their locks; the
// closing holds it exclusively for its whole run. On the embedded default
// every unit takes the database's write lock at its start, which is that
// lock already; on PostgreSQL it is an advisory lock keyed by the account.
//
// Inside the caller's unit: waits for a closing under way; false with the
// database's error in *error. Writers of balances and points that need no
// open books (points redemption) take only this.
bool holdShared(CAdoConn& conn, QString* error);
// holdShared, then tests the books; false with kNotOpen (or the database's
// error) in *error.
bool holdOpen(CAdoConn& conn, QString* error);

// The closing's exclusive hold, taken before its unit (and its snapshot)
// starts and released when this object goes.
class ExclusiveHold {
public:
    explicit ExclusiveHold(CAdoConn& conn);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    bool held() const { return m_held; }
    QString error() const { return m_error; }

private:
    CAdoConn& m_conn;
    bool m_held = false;
    bool m_advisory = false;
    QString m_error;
};

// Runs `action` as one unit under the exclusive hold: the account's
// writers under way finish first, those that follow wait for it.
bool runExclusively(CAdoConn& conn, const std::function<bool(QString* error)>& action, QString* error);
}
