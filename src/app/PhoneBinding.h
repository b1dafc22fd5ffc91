#pragma once
// What follows a confirmed QR scan: signing in by phone, the binding prompt's
// reminder switch and sign-in, and the employee's phone binding and release.
// The dialogs run the scan (CEwmDlg) and call these; every message goes
// through prompt.
#include <QString>

namespace phonebinding {
inline const QString kReminderKind = QStringLiteral("用户绑定");
inline const QString kNoEmployee = QStringLiteral("该用户已从用户权限中移除或不存在,请重新以系统管理员身份重新设置!");
inline const QString kNoAccountPhone = QStringLiteral("本帐号没有预留手机号码,无法通过手机登录!");
inline const QString kOtherPhone = QStringLiteral("扫描的手机与本帐号预留的手机号码不一致!");
inline const QString kEmptyPhone = QStringLiteral("绑定的手机号不能为空!");
inline const QString kBadPhone = QStringLiteral("手机号码不合规范,请确认11位号码且半角输入!");
inline const QString kPhoneTaken = QStringLiteral("该手机号已被注册!");
inline const QString kBound = QStringLiteral("手机绑定成功!");
inline const QString kReleased = QStringLiteral("手机解除绑定成功!");
inline const QString kDoneCaption = QStringLiteral("完成信息");
inline const QString kEmployeeRight = QStringLiteral("员工信息");

// ---- start-up: which way the sign-in goes (theApp's account)

// yhzk.bangding of the account is nonzero.
bool accountBound();
// The binding reminder is on: its tishi row is missing or its caozuo is 0.
bool reminderOn();

// ---- sign-in by a confirmed scan

// Signs in the account's system user (yonghu = 1) whose telephone is the
// phone the cloud service verified. Sets theApp's sign-in members and writes
// the sign-in row. false (with the message shown) when nobody qualifies.
bool signInByVerifiedPhone(const QString& verifiedPhone);

// ---- the binding prompt

// Adds the reminder row (caozuo 0) when the account has none.
bool ensureReminderRow();
// Stores the "以后不再提醒" box at the moment it is clicked.
bool setNoReminder(bool noMoreReminder);
// After a confirmed binding scan: the account's phone must be the phone that
// was verified (when the service names one), and the employee with that phone
// must be a system user of the account. Shows the reason when it refuses.
bool signInAfterBinding(const QString& verifiedPhone);

// ---- the employee's own phone (employee record dialog)

// Empty when `phone` may be bound to an employee of theApp's account, else the
// message to show.
QString checkPhoneForBinding(const QString& phone);
// After a confirmed binding scan: the employee gets the phone and the bound
// flag; the account's phone follows when it was the employee's old phone.
bool bindEmployeePhone(qint64 ygid, const QString& phone, const QString& oldPhone);
// After a confirmed release scan: the employee is unbound; for an employee of
// level "系统管理员" the account's QR sign-in is switched off too.
bool releaseEmployeePhone(qint64 ygid);
}
