/*
 * Builds the address a phone opens for one scan and polls the answer table for the result. A
 * session draws its code once, on construction; url() puts it into the address, while poll() and
 * discard() select rows by it, so all of them speak of the same scan. The session holds no timer:
 * the caller sets the pace, and each poll() counts as one tick. The confirmed account and phone
 * are filled in only by a poll that returns Confirmed.
 */
#include "app/QrScan.h"
#include "app/MirlApp.h"
#include "data/Database.h"

#include <QRandomGenerator>
#include <QUrl>

QString qrscan::endpoint()
{
    const ConnectionSettings& s = Database::settings();
    // The phone sends the account's answer through this address: encrypted
    // unless the setting names plain http itself.
    const QString fallback = QStringLiteral("https://%1:52221").arg(s.host);
    QString e = s.value(kEndpointKey, fallback).toString().trimmed();
    // url() appends a path that begins with a slash, so a setting ending in one would produce a
    // double slash.
    while (e.endsWith(QLatin1Char('/')))
        e.chop(1);
    // A setting of nothing but blanks or slashes is empty by now and gets the default too, instead
    // of a bare scheme.
    if (e.isEmpty())
        return fallback;
    return e.contains(QLatin1String("://")) ? e : QStringLiteral("https://") + e;
}

QString qrscan::newCode()
{
    // 32 symbols without look-alikes (no 0/o, 1/l/i): 5 bits each.
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789A";
    quint32 words[kCodeLength];
    QRandomGenerator::system()->fillRange(words);
    QString code;
    // The mask keeps the low five bits, so the index stays within 0 to 31 and each symbol is
    // equally likely; a word of 37 gives index 5, 'f'.
    for (quint32 w : words)
        code += QLatin1Char(alphabet[w & 31]);
    return code;
}

QrScanSession::QrScanSession(QrAction action, const QString& phone, const QString& userId)
    : m_action(action), m_phone(phone), m_userId(userId), m_code(qrscan::newCode())
{
    // FindAccount keeps an empty id, because its account is learned from the answer.
    if (m_userId.isEmpty() && action != QrAction::FindAccount)
        m_userId = theApp.m_strUserId;
}

bool QrScanSession::actionForPrompt(const QString& prompt, QrAction* action)
{
    if (prompt == qrscan::kBindPrompt)
        *action = QrAction::Bind;
    else if (prompt == qrscan::kReleasePrompt)
        *action = QrAction::Release;
    else if (prompt == qrscan::kSignInPrompt)
        *action = QrAction::SignIn;
    else
        return false;
    return true;
}

QString QrScanSession::url() const
{
    const QString base = qrscan::endpoint() + QStringLiteral("/yz_duanxin/action_log.asp?action=");
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing; "+86" becomes
    // "%2B86".
    const QString phone = QString::fromLatin1(QUrl::toPercentEncoding(m_phone));
    const QString tail = QStringLiteral("&fujiama=") + m_code;
    switch (m_action) {
    case QrAction::Bind:
        return base + QStringLiteral("bangding&lid=2&dianhua=") + phone + QStringLiteral("&userid=") + m_userId + tail;
    case QrAction::Release:
        return base + QStringLiteral("jiechu&lid=2&dianhua=") + phone + QStringLiteral("&userid=") + m_userId + tail;
    case QrAction::SignIn:
        return base + QStringLiteral("log&lid=2&userid=") + m_userId + tail;
    case QrAction::FindAccount:
        return base + QStringLiteral("find_user&lid=2") + tail;
    }
    return {};
}

QString QrScanSession::waitText() const
{
    switch (m_action) {
    case QrAction::SignIn: return qrscan::kWaitVerify;
    case QrAction::FindAccount: return qrscan::kWaitAccount;
    default: return qrscan::kWaitCode;
    }
}

QrScanSession::Poll QrScanSession::poll()
{
    const bool ofAccount = m_action != QrAction::FindAccount;
    // The descending order puts a row with torf 1 ahead of one with torf 0, so reading the first
    // row is enough when the code has several.
    Sql sql(QStringLiteral("SELECT userid, dianhua, torf FROM zdq.wx_smlog WHERE fujiama=:code")
            + QString(ofAccount ? QStringLiteral(" AND userid=:acct") : QString())
            + QStringLiteral(" ORDER BY torf DESC"));
    sql.bind("code", m_code);
    if (ofAccount)
        sql.bind("acct", m_userId.toLongLong());
    // A failed query shows its error (the connection does) and the next tick tries again.
    const CRecordset rs = m_connZdq.GetRecordSet(sql);
    // Counted before the result is looked at, so failed queries use up ticks as well and a broken
    // connection still ends in TimedOut.
    ++m_ticks;
    if (m_ticks >= qrscan::kMaxTicks)
        return Poll::TimedOut;
    if (!rs.IsOpen())
        return Poll::Failed;
    if (rs.IsEOF())
        return Poll::Waiting;
    if (rs.toInt(QStringLiteral("torf")) != 1)
        return Poll::Opened;
    m_userIdFound = rs.GetCollect(QStringLiteral("userid"));
    m_phoneFound = rs.GetCollect(QStringLiteral("dianhua")).trimmed();
    return Poll::Confirmed;
}

bool QrScanSession::discard()
{
    return m_connZdq.ExecuteSQL(Sql("DELETE FROM zdq.wx_smlog WHERE fujiama=:code").bind("code", m_code));
}
