#include "app/PhoneBinding.h"
#include "app/PromptSwitch.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/SignIn.h"
#include "data/AdoConn.h"
#include "data/UnitOfWork.h"

namespace phonebinding {
namespace {
// Runs `sql`; on failure `why` holds the connection's error.
bool run(AdoConnBase& conn, const Sql& sql, QString* why)
{
    if (conn.ExecuteSQL(sql))
        return true;
    *why = conn.lastError();
    return false;
}

// A change of an employee's bound phone, after the right to edit employees:
// `change` writes the store and the account database in one unit of work;
// its success or its error is shown.
bool changeEmployeePhone(const std::function<bool(CAdoConn&, CAdoConnYonghu&, QString*)>& change, const QString& done)
{
    if (!rights::check(kEmployeeRight, 3))
        return false;
    CAdoConn conn;
    QString error;
    const bool ok = runUnit(conn, [&](QString* why) {
        CAdoConnYonghu yonghu;  // same central connection: one transaction
        return change(conn, yonghu, why);
    }, &error);
    if (!ok) {
        prompt::info(error);
        return false;
    }
    prompt::info(done, kDoneCaption);
    return true;
}

// The account's system user with this telephone; an empty phone matches nobody.
bool signInSystemUserWithPhone(const QString& phone)
{
    if (phone.trimmed().isEmpty()) {
        prompt::warning(kNoEmployee);
        return false;
    }
    CAdoConn conn;
    const CRecordset rs = conn.GetRecordSet(Sql("SELECT bianhao, jibie, ygid FROM dian.yuangong "
                                                 "WHERE userid=:userid AND tel=:tel AND yonghu=1 ORDER BY ygid")
                                                .bind("tel", phone.trimmed()));
    if (!rs.IsOpen())
        return false;  // the connection has shown the error
    if (rs.IsEOF()) {
        prompt::warning(kNoEmployee);
        return false;
    }
    // The same sign-in as the employee login; the connection has shown a failure.
    QString error;
    return signin::completeSignIn(rs.GetCollect(QStringLiteral("bianhao")), rs.GetCollect(QStringLiteral("jibie")),
                                  rs.GetCollect(QStringLiteral("ygid")), &error);
}

QString accountPhone(bool* ok)
{
    CAdoConnYonghu yonghu;
    const CRecordset rs = yonghu.GetRecordSet(
        Sql("SELECT dianhua FROM yonghu.yonghu WHERE yhid=:id").bind("id", theApp.m_strUserId.toLongLong()));
    *ok = rs.IsOpen();
    return rs.IsOpen() && !rs.IsEOF() ? rs.GetCollect(QStringLiteral("dianhua")).trimmed() : QString();
}
}

bool accountBound()
{
    CAdoConnYonghu yonghu;
    return yonghu.Scalar(Sql("SELECT bangding FROM yonghu.yhzk WHERE yhid=:id AND lid=2 ORDER BY zkid")
                             .bind("id", theApp.m_strUserId.toLongLong()))
               .toLongLong()
        != 0;
}

bool reminderOn()
{
    CAdoConn conn;
    return promptswitch::caozuo(conn, kReminderKind) <= 0;
}

bool signInByVerifiedPhone(const QString& verifiedPhone) { return signInSystemUserWithPhone(verifiedPhone); }

bool ensureReminderRow()
{
    CAdoConn conn;
    return promptswitch::ensureRow(conn, kReminderKind);
}

bool setNoReminder(bool noMoreReminder)
{
    CAdoConn conn;
    return promptswitch::setNoMore(conn, kReminderKind, noMoreReminder);
}

bool signInAfterBinding(const QString& verifiedPhone)
{
    bool ok = false;
    const QString phone = accountPhone(&ok);
    if (!ok)
        return false;
    if (phone.isEmpty()) {
        prompt::warning(kNoAccountPhone);
        return false;
    }
    // The scan proves the phone that was verified; it must be the account's.
    if (!verifiedPhone.isEmpty() && verifiedPhone != phone) {
        prompt::warning(kOtherPhone);
        return false;
    }
    return signInSystemUserWithPhone(phone);
}

QString checkPhoneForBinding(const QString& phone)
{
    if (phone.isEmpty())
        return kEmptyPhone;
    bool ascii = true;
    for (QChar c : phone)
        ascii = ascii && c.unicode() < 0x80;
    if (phone.size() != 11 || !ascii)
        return kBadPhone;
    CAdoConnYonghu yonghu;
    const CRecordset rs = yonghu.GetRecordSet(Sql("SELECT yhid FROM yonghu.yonghu WHERE dianhua=:p AND yhid<>:id")
                                                  .bind("p", phone)
                                                  .bind("id", theApp.m_strUserId.toLongLong()));
    if (!rs.IsOpen())
        return yonghu.lastError();
    return rs.IsEOF() ? QString() : kPhoneTaken;
}

bool bindEmployeePhone(qint64 ygid, const QString& phone, const QString& oldPhone)
{
    return changeEmployeePhone(
        [&](CAdoConn& conn, CAdoConnYonghu& yonghu, QString* why) {
            return run(conn,
                       Sql("UPDATE dian.yuangong SET bangding=1, tel=:p WHERE ygid=:ygid AND userid=:userid")
                           .bind("p", phone)
                           .bind("ygid", ygid),
                       why)
                && run(yonghu,
                       Sql("UPDATE yonghu.yonghu SET dianhua=:p WHERE dianhua=:old AND yhid=:id")
                           .bind("p", phone)
                           .bind("old", oldPhone)
                           .bind("id", theApp.m_strUserId.toLongLong()),
                       why);
        },
        kBound);
}

bool releaseEmployeePhone(qint64 ygid)
{
    return changeEmployeePhone(
        [&](CAdoConn& conn, CAdoConnYonghu& yonghu, QString* why) {
            if (!run(conn, Sql("UPDATE dian.yuangong SET bangding=0 WHERE ygid=:ygid AND userid=:userid").bind("ygid", ygid),
                     why))
                return false;
            const QString jibie = conn.Scalar(Sql("SELECT jibie FROM dian.yuangong WHERE ygid=:ygid AND userid=:userid")
                                                  .bind("ygid", ygid))
                                      .toString();
            return jibie != level::kAdmin
                || run(yonghu,
                       Sql("UPDATE yonghu.yhzk SET bangding=0 WHERE yhid=:id AND lid=2").bind("id", theApp.m_strUserId.toLongLong()),
                       why);
        },
        kReleased);
}
}
