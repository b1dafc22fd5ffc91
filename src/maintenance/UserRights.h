#pragma once
// Who is a system user of the account and what each may do: the reading and
// writing behind the user permission dialog. Only the administrator edits
// rights; every writer here tests that itself. Changes of the users list and
// the bulk commands are one unit each with their log row; a single click or
// a level box writes no log row.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace userrights {

struct User {
    qint64 ygid = 0;
    QString bianhao, ming, jibie;
    bool user = false;  // yonghu 1: listed as a system user
    bool administrator() const;
};

// A function of the account (qxlei) and the levels it offers.
struct Function {
    QString ming;
    bool view = false, print = false, operate = false;
    bool offers(int level) const;
    // The highest level below `level` that the function offers; 0 for none.
    int offeredBelow(int level) const;
};

enum class Cell { NotOffered, Granted, NotGranted };

struct RightsRow {
    QString function;
    Cell cells[3];  // view, print, operate
};

// The system users (yonghu 1) in key order; nothing after a failure (shown).
std::optional<QList<User>> users();
// One employee of the account, user or not.
std::optional<User> employee(qint64 ygid);
// The account's function groups, in the order the functions were added.
QStringList groups();
QList<Function> functionsOf(const QString& group);
// The user's rights by function, read with one query.
QHash<QString, int> rightsOf(const QString& bianhao);
// The rights grid of a user on a group: an administrator holds every offered
// level; anyone else a level up to the stored one.
QList<RightsRow> rightsGrid(const User& u, const QString& group);

// The refusal of everyone but the administrator; false after showing it.
bool mayEdit();

// A click on a level cell: giving stores that level, taking it away stores
// the offered level below, or deletes the right when none is offered below.
// Nothing for a level the function does not offer or an administrator.
bool clickLevel(qint64 ygid, const QString& function, int level, bool give);

enum class Box { All, View, Print, Operate };
// What a ticked or unticked level box does to one function's right: the new
// level, 0 to delete the right, -1 to leave it. `held` is 0 without a right.
int levelAfterBox(Box box, bool ticked, const Function& f, int held);
// The box applied to every function of the group, in one unit.
bool applyBox(qint64 ygid, const QString& group, Box box, bool ticked);

enum class AddResult { Added, AlreadyUser, Missing, Failed };
// The employee becomes a user with the starting rights.
AddResult addUser(qint64 ygid);
// The user stops being one and loses every right; an administrator is
// refused with its message.
bool removeUser(qint64 ygid);
// The rights restored to the defaults (an ordinary user only).
bool restoreDefaults(qint64 ygid);
// The defaults restore writes, in order.
const QList<QPair<QString, int>>& defaultRights();
// The user's rights replaced by a copy of the source employee's; a refusal
// is shown.
bool copyRights(qint64 ygid, qint64 sourceYgid);
}
