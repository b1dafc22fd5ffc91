/*
 * Checks account and employee passwords, changes an employee's password, and puts the signed-in
 * identity into theApp. The account comes first, since the employee queries are limited to it.
 * EmployeeSignIn::attempt verifies the password, then renews an old digest and calls
 * signin::completeSignIn within one unit, clearing the session if that fails. Each attempt method
 * counts refusals in its own object, so one object has to serve for the whole time a login dialog
 * is open.
 */
#include "app/SignIn.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Md5.h"
#include "app/Passwords.h"
#include "app/Prompt.h"
#include "data/ServerTime.h"
#include "data/UnitOfWork.h"

namespace signin {
// theApp is filled before the sign-in row is written, as writeSignIn is given no employee of its
// own. On failure the fields stay set, so the caller has to clear them, as EmployeeSignIn::attempt
// does.
bool completeSignIn(const QString& bianhao, const QString& jibie, const QString& ygid, QString* error)
{
    theApp.m_strYgBianhao = bianhao;
    theApp.m_strJibie = jibie;
    theApp.m_strYgid = ygid;
    CAdoConnYonghu yonghu;
    // Taken before the sign-in row is written, so that CRizhi::signInRow can find that row by a
    // shijian at or after this time.
    theApp.m_strLoginTime = servertime::nowText(yonghu);
    if (theApp.m_strLoginTime.isEmpty()) {
        *error = yonghu.lastError();
        return false;
    }
    theApp.m_nLoginRzid = operationlog::writeSignIn();
    // An id of zero or less means that no row was kept, and a session without its row does not
    // count as signed in.
    if (theApp.m_nLoginRzid <= 0) {
        *error = yonghu.lastError();
        return false;
    }
    return true;
}
}

// ---------------------------------------------------------------- employee

QString EmployeeSignIn::hintText()
{
    return QStringLiteral("系统管理员初始工号为admin,密码为%1,请及时修改密码!").arg(passwords::defaultAdminPassword());
}

bool EmployeeSignIn::defaultPasswordHint()
{
    const QVariant stored = m_conn.Scalar(Sql("SELECT mima FROM dian.yuangong WHERE bianhao=:b AND jibie=:j AND userid=:userid")
                                              .bind("b", QStringLiteral("admin"))
                                              .bind("j", level::kAdmin));
    // A missing admin row gives an invalid value and so no hint. Comparing with No, rather than
    // with one kind of match, also catches a default password still stored as an old digest.
    return stored.isValid() && passwords::verify(passwords::defaultAdminPassword(), stored.toString()) != passwords::Match::No;
}

bool EmployeeSignIn::firstPasswordInUse()
{
    // Unlike defaultPasswordHint, this looks at whichever administrator is signed in, found by
    // ygid, not at the one numbered admin.
    if (theApp.m_strJibie != level::kAdmin || theApp.m_strYgid.isEmpty())
        return false;
    CAdoConn conn;
    const QVariant stored = conn.Scalar(Sql("SELECT mima FROM dian.yuangong WHERE ygid=:ygid AND userid=:userid")
                                            .bind("ygid", theApp.m_strYgid.toLongLong()));
    return stored.isValid() && passwords::verify(passwords::defaultAdminPassword(), stored.toString()) != passwords::Match::No;
}

EmployeeSignIn::Outcome EmployeeSignIn::attempt(const QString& jibie, const QString& bianhao, const QString& mima)
{
    // Turned back before the count is looked at, so an empty number costs no attempt.
    if (bianhao.isEmpty()) {
        prompt::warning(QStringLiteral("请填写用户名编号(工号)!"));
        return Outcome::NeedNumber;
    }
    // The count reaches 4 after four refusals; the fifth press stops here without a query, even if
    // its password is right.
    if (m_nFailCount >= 4) {
        prompt::error(signin::kTooMany, signin::kWarning);
        return Outcome::TooManyAttempts;
    }
    // The level is part of the search, so the right number and password under another level find
    // no row. Employees without yonghu=1 are not found either.
    const CRecordset rs = m_conn.GetRecordSet(Sql("SELECT ygid, mima FROM dian.yuangong WHERE jibie=:j AND bianhao=:b "
                                                  "AND yonghu=1 AND userid=:userid")
                                                  .bind("j", jibie)
                                                  .bind("b", bianhao));
    if (!rs.IsOpen())
        return Outcome::Failed;  // the connection has shown its error; not a failed attempt
    // No row is handled as a wrong password, so both give the same message and raise the same
    // count.
    const passwords::Match match = rs.IsEOF() ? passwords::Match::No : passwords::verify(mima, rs.GetCollect("mima"));
    if (match == passwords::Match::No) {
        prompt::warning(QStringLiteral("用户名密码错误!请确定选择相应的级别及正确的密码或该员工已设置为登录用户!"), signin::kFailed);
        ++m_nFailCount;
        return Outcome::Refused;
    }
    const QString ygid = rs.GetCollect("ygid");
    QString error;
    // A failed hash or update returns before completeSignIn, and a failed sign-in takes the new
    // hash back with it.
    const bool ok = runUnit(m_conn, [&](QString* why) {
        // A digest stored by an older version becomes a salted hash now.
        if (match == passwords::Match::YesLegacy) {
            const QString hash = passwords::hash(mima);
            if (hash.isEmpty() || !m_conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET mima=:m WHERE ygid=:ygid AND userid=:userid")
                                                         .bind("m", hash)
                                                         .bind("ygid", ygid.toLongLong())))
                return false;
        }
        return signin::completeSignIn(bianhao, jibie, ygid, why);
    }, &error);
    if (!ok) {
        // completeSignIn may have filled theApp before it failed; Startup::signIn would take a
        // number left there as an employee signed in.
        theApp.clearSession();
        prompt::info(error);
        return Outcome::Failed;
    }
    return Outcome::SignedIn;
}

// ---------------------------------------------------------------- password change

PasswordChange::Outcome PasswordChange::change(const QString& oldPassword, const QString& newPassword, const QString& repeat)
{
    // The checks run in the order old password, repeat, empty, and the first to fail decides the
    // outcome: two empty new texts agree with each other and stop at the third. Nothing is written
    // before all three pass.
    const QVariant stored = m_conn.Scalar(Sql("SELECT mima FROM dian.yuangong WHERE bianhao=:b AND userid=:userid")
                                              .bind("b", theApp.m_strYgBianhao));
    if (!stored.isValid() || passwords::verify(oldPassword, stored.toString()) == passwords::Match::No) {
        prompt::warning(QStringLiteral("原密码不正确!"));
        return Outcome::WrongOld;
    }
    if (repeat != newPassword) {
        prompt::warning(QStringLiteral("重复新密码与新密码不一致!"));
        return Outcome::Mismatch;
    }
    if (newPassword.isEmpty()) {
        prompt::warning(QStringLiteral("新密码不能为空!"));
        return Outcome::EmptyNew;
    }
    const QString hash = passwords::hash(newPassword);
    // An empty hash means that hashing failed; it must not reach mima, or the employee's password
    // would be lost.
    if (hash.isEmpty()
        || !m_conn.ExecuteSQL(Sql("UPDATE dian.yuangong SET mima=:m WHERE bianhao=:b AND userid=:userid")
                                  .bind("m", hash)
                                  .bind("b", theApp.m_strYgBianhao)))
        return Outcome::Failed;
    prompt::info(QStringLiteral("密码修改成功!"), signin::kDone);
    return Outcome::Changed;
}

// ---------------------------------------------------------------- account

AccountSignIn::Outcome AccountSignIn::attempt(const QString& yonghu, const QString& mima)
{
    if (yonghu.isEmpty()) {
        prompt::warning(QStringLiteral("请填写用户名!"));
        return Outcome::NeedName;
    }
    if (m_nFailCount >= 4) {
        prompt::error(signin::kTooMany, signin::kWarning);
        return Outcome::TooManyAttempts;
    }
    const CRecordset rs = m_connYonghu.GetRecordSet(Sql("SELECT yhid, mima FROM yonghu.yonghu WHERE yonghu=:n").bind("n", yonghu));
    // The stored digest is lowered first, so its letter case does not matter. An empty password is
    // refused without being hashed, whatever the row holds.
    const bool match = !rs.IsEOF() && !mima.isEmpty()
        && passwords::sameText(CMd5().GetMd5String(mima), rs.GetCollect("mima").toLower());
    if (!match) {
        prompt::warning(QStringLiteral("用户名或密码错误!"), signin::kFailed);
        ++m_nFailCount;
        return Outcome::Refused;
    }
    // This signs in the account only; the employee follows through completeSignIn. Startup::run
    // reads m_bLoggedIn to decide whether this computer is to be recorded for the account.
    theApp.m_bLoggedIn = 1;
    theApp.m_strUserId = rs.GetCollect("yhid");
    return Outcome::SignedIn;
}
