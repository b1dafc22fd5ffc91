#pragma once
// Employees (dian.yuangong) with their performance row (ygyeji) and, for an
// ordinary user, the starting rights (qxian). Passwords are stored as
// Argon2id hashes (app/Passwords.h). Only an administrator sets a level or
// another person's password, and the account always keeps one administrator.
#include "data/AdoConn.h"
#include <QString>
#include <optional>

struct Employee {
    qint64 ygid = 0;
    QString bianhao, ming, pinyin, zhiwu, tel, dizhi, shenfenzheng;
    QString store;     // name of the store the employee belongs to
    QString jibie;     // "系统管理员" or "一般用户"
    QString password;  // typed; never read back. Empty on edit keeps the stored one
    bool bangding = false;
};

namespace employees {
// The rights every new ordinary user starts with, in the order written.
const QList<QPair<QString, int>>& startingRights();

bool mayOpen(CAdoConn& conn, qint64 ygid);
// Adds (e.ygid == 0) or edits. False after a refusal or failure (shown).
bool save(CAdoConn& conn, Employee& e);
std::optional<Employee> load(CAdoConn& conn, qint64 ygid);
// Deletes an employee who is named in no document or ledger and is not the
// last administrator, with its rights and performance row.
bool remove(CAdoConn& conn, qint64 ygid);
}
