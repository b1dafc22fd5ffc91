/*
 * Registers an account in three stages: check() tests the form, write() stores the rows of three
 * catalogs in one unit, and submit() runs both and reports the outcome. A refusal records the box
 * to mend in m_focus, and nothing is written then. The new account number is created by the first
 * insert and keys every later row. It reaches theApp only after the whole unit has succeeded.
 */
#include "app/Registration.h"
#include "app/FirstRunData.h"
#include "app/Md5.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/UnitOfWork.h"

#include <QRegularExpression>

namespace {
// Empty fields are stored as empty text, never NULL.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// True when a row already holds the value. The column name becomes part of the SQL text, since a
// placeholder can stand only for a value; it must therefore be a fixed name from the code, while
// the user's input goes through bind.
bool taken(const char* column, const QString& value)
{
    CAdoConnYonghu yonghu;
    const QVariant v = yonghu.Scalar(Sql(QStringLiteral("SELECT 1 FROM yonghu.yonghu WHERE %1=:v LIMIT 1").arg(QLatin1String(column))).bind("v", value));
    return v.isValid() && !v.isNull();
}
}

// Always returns false, so that check() can show the message, set the focus and leave in one
// statement.
bool Registration::refuse(const QString& text, Field field)
{
    prompt::warning(text);
    m_focus = field;
    return false;
}

// The first failing test ends the check, so the user sees one message at a time. The two database
// lookups come last and run only for a form that has passed every local test.
bool Registration::check(const RegistrationForm& f)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]+$"));
    static const QRegularExpression phone(QStringLiteral("^[0-9]{11}$"));
    if (f.yonghu.isEmpty())
        return refuse(QStringLiteral("请填写用户名!"), Field::Yonghu);
    if (!name.match(f.yonghu).hasMatch())
        return refuse(QStringLiteral("用户名不能为中文和标点符号"), Field::Yonghu);
    if (f.ming.isEmpty())
        return refuse(QStringLiteral("请填写姓名!"), Field::Ming);
    if (f.dianhua.isEmpty())
        return refuse(QStringLiteral("请填写联系电话!"), Field::Dianhua);
    if (f.mima.isEmpty())
        return refuse(QStringLiteral("请填写密码!"), Field::Mima);
    if (f.repeat.isEmpty())
        return refuse(QStringLiteral("请重复填写密码!"), Field::Repeat);
    if (f.mima != f.repeat)
        return refuse(QStringLiteral("两次输入密码不一致!"), Field::Repeat);
    if (!phone.match(f.dianhua).hasMatch())
        return refuse(QStringLiteral("手机号码不合规范,请确认11位号码且半角输入!"), Field::Dianhua);
    if (taken("yonghu", f.yonghu))
        return refuse(QStringLiteral("该用户已存在!"), Field::Yonghu);
    if (taken("dianhua", f.dianhua))
        return refuse(QStringLiteral("预留电话已被注册!"), Field::Dianhua);
    return true;
}

bool Registration::write(const RegistrationForm& f, const QString& shibie, QString* error)
{
    CAdoConnYonghu yonghu;
    CAdoConnDuanxin duanxin;
    CAdoConn store;
    // Returning false from the lambda marks the unit as failed; text placed in *why is the reason
    // handed back for it.
    return runUnit(yonghu, [&](QString* why) {
        // The SMS platform signs in with the account's MD5 digest.
        const qint64 yhid = yonghu.Insert(QStringLiteral("yonghu.yonghu"),
                                          {{"yonghu", f.yonghu}, {"mima", CMd5().GetMd5String(f.mima)}, {"ming", f.ming},
                                           {"dianhua", f.dianhua}, {"dizhi", text(f.dizhi)}, {"qq", text(f.qq)}, {"youjian", text(f.youjian)},
                                           {"shenhe", 0}, {"dxzt", 1}, {"dxgl", 0}},
                                          QStringLiteral("yhid"));
        if (yhid <= 0)
            return false;
        // The store statements below use :userid without binding it themselves, so the connection
        // must know the new number before they run.
        store.setUserId(QString::number(yhid));
        // The account's row commits last (on the embedded store each catalog
        // file commits on its own): a registration cut off before it leaves
        // SMS and store rows under a number never issued, which comes again.
        const bool cleared = duanxin.ExecuteSQL(Sql("DELETE FROM duanxin.cangku WHERE yhid=:yhid").bind("yhid", yhid))
            && duanxin.ExecuteSQL(Sql("DELETE FROM duanxin.mingxi WHERE yhid=:yhid").bind("yhid", yhid))
            && store.ExecuteSQL(Sql("DELETE FROM dian.ygyeji WHERE userid=:userid"))
            && store.ExecuteSQL(Sql("DELETE FROM dian.yuangong WHERE userid=:userid"));
        if (!cleared)
            return false;
        // The chain stops at the first statement that fails. The same allowance goes into cangku
        // and into the first mingxi row, so with 10 messages stock and ledger both start at 10.
        const bool ok = yonghu.ExecuteSQL(Sql("INSERT INTO yonghu.shibie (yhid, lid, shibie) VALUES (:yhid, 2, :s)")
                                              .bind("yhid", yhid)
                                              .bind("s", shibie))
            && yonghu.ExecuteSQL(Sql("INSERT INTO yonghu.yhzk (yhid, lid, bangding) VALUES (:yhid, 2, 0)").bind("yhid", yhid))
            && duanxin.ExecuteSQL(Sql("INSERT INTO duanxin.cangku (yhid, shu) VALUES (:yhid, :shu)")
                                      .bind("yhid", yhid)
                                      .bind("shu", kSmsAllowance))
            && duanxin.ExecuteSQL(Sql("INSERT INTO duanxin.mingxi (yhid, lei, shu) VALUES (:yhid, :lei, :shu)")
                                      .bind("yhid", yhid)
                                      .bind("lei", QStringLiteral("购买"))
                                      .bind("shu", kSmsAllowance));
        if (!ok)
            return false;
        // This step reports through its return value, and its error text sits on the store
        // connection, not on the one that runs the unit, so it is copied out here.
        if (firstrun::addAdministrator(store, f.dianhua) <= 0) {
            *why = store.lastError();
            return false;
        }
        // Set before the unit has finished, hence provisional: submit() clears it again if write()
        // reports failure.
        m_strYhid = QString::number(yhid);
        return true;
    }, error);
}

bool Registration::submit(const RegistrationForm& form, const QString& shibie)
{
    // Drops the focus and number of an earlier attempt, so a refused form never shows the previous
    // result.
    m_focus = Field::None;
    m_strYhid.clear();
    if (!check(form))
        return false;
    QString error;
    // The callback is optional, and calling an empty std::function throws.
    if (busy)
        busy(true);
    const bool written = write(form, shibie, &error);
    if (busy)
        busy(false);
    if (!written) {
        m_strYhid.clear();
        // Not every failure brings a text of its own; the general message covers those that leave
        // the error empty.
        prompt::error(error.isEmpty() ? QStringLiteral("注册失败!") : error);
        return false;
    }
    theApp.m_strUserId = m_strYhid;
    prompt::info(QStringLiteral("用户信息注册成功!"), prompt::kDoneInfo);
    return true;
}
