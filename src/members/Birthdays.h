#pragma once
// Birthday reminders: each account keeps one rule (dian.hyshengri: "前" N
// days before the birthday, "当天" on the day, "后" N days after it), and
// the member list counts and shows the members whose birthday falls in the
// rule's window around the server's date.
//
// The window is a set of month-day pairs per calendar, worked out here and
// bound into the list's condition: the solar days of the window, across the
// turn of the year (a 29 February birthday counts on 28 February in a year
// without one), and the lunar month-day of each of those days (a birthday
// on day 30 of a month that has 29 days this year counts on its 29th; the
// leap flag plays no part). Void cards count; `nong` other than 0 and 1 never.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace birthdays {

inline const QString kBefore = QStringLiteral("前");
inline const QString kToday = QStringLiteral("当天");
inline const QString kAfter = QStringLiteral("后");
// The tishi row that keeps the prompt from coming back when the list opens.
inline const QString kPromptKind = QStringLiteral("会员生日提醒");

inline const QString kNoKind = QStringLiteral("请选择生日提醒的类别!");
inline const QString kNoDays = QStringLiteral("提醒的天数不能为空!");
inline const QString kNobodyYet =
    QStringLiteral("当前还没有过生日或即将过生日的会员,您可以通过设置重新设定会员生日提醒!");

struct Rule {
    QString tixing;  // kBefore, kToday or kAfter
    int tian = 0;
};
std::optional<Rule> rule(CAdoConn& conn);
// Days "0" are saved as "当天"; one row per account whatever was there.
// Needs level 3 of 会员信息: a refusal is shown, *error stays empty and
// nothing is written.
bool saveRule(CAdoConn& conn, Rule r, QString* error);

// The month-day pairs ("MM-DD") of the window around `today`.
struct Window {
    QStringList solar, lunar;
};
Window window(const Rule& r, const QDate& today);
// The members of `w`, on the member row a (a.nong, a.chusheng).
ListFilter condition(const Window& w);

// The account's members under `cond` (and `more`, the list's own search):
// what the check counts. -1 when the count failed.
qint64 count(CAdoConn& conn, const ListFilter& cond, const ListFilter& more = ListFilter());

// "N天以内有n名会员即将过生日!", "今天有n名会员过生日!", "有n名会员在不到N天前过生日!".
QString message(const Rule& r, qint64 n);

// The server's date; a test seam may fix it.
QDate today(AdoConnBase& conn);
void setTodayForTests(const QDate& d);  // a null date restores the server's

}
