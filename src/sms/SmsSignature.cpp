/*
 * Supplies the short sender name that stands in 【】 at the end of a message text. Opening the
 * template list calls ensureSignature, which derives a name from the bound store through
 * defaultSignature and cutToSignature and inserts it when the account has no row. From then on
 * accountSignature reads the stored row, and signedText appends it to a text.
 */
#include "sms/SmsSignature.h"

#include "app/Gbk.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "sms/SmsTexts.h"

namespace sms {

namespace {
constexpr int kSignatureBytes = 6;
}

QString cutToSignature(const QString& name)
{
    QString out;
    int bytes = 0;
    for (const uint c : name.toUcs4()) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        bytes += int(gbk::encode(ch).size());
        // Tested before the character is added: "A店铺城" adds up to 1, 3, 5, then 7 bytes, so "A店铺"
        // is kept.
        if (bytes > kSignatureBytes)
            break;
        out += ch;
    }
    return out;
}

QString defaultSignature(const QString& storeName)
{
    return storeName.isEmpty() ? smstexts::kDefaultSignature : cutToSignature(storeName);
}

std::optional<QString> accountSignature(const QString& connectionName)
{
    CAdoConn conn(connectionName);
    const CRecordset rs = conn.GetRecordSet(Sql("SELECT ming FROM dian.dx_qianming WHERE userid=:userid ORDER BY qmid"));
    if (!rs.IsOpen())
        return std::nullopt;
    // Empty means no row, which signedText turns into an unsigned text; nullopt keeps a failed
    // read apart from that.
    return rs.IsEOF() ? QString() : rs.GetCollect("ming").trimmed();
}

QString signedText(const QString& text, const QString& signature)
{
    return signature.isEmpty() ? text : text + QStringLiteral("【") + signature + QStringLiteral("】");
}

bool ensureSignature()
{
    CAdoConn conn;
    const QVariant has = conn.Scalar(Sql("SELECT count(*) FROM dian.dx_qianming WHERE userid=:userid"));
    if (!has.isValid())
        return false;
    if (has.toLongLong() > 0)
        return true;
    QString store;
    // Without a bound store, or when its row is missing, the name stays empty and defaultSignature
    // gives 客服.
    if (!theApp.m_strShibie.isEmpty()) {
        const CRecordset rs = conn.GetRecordSet(
            Sql("SELECT ming FROM dian.dian WHERE shibie=:shibie AND userid=:userid ORDER BY did").bind("shibie", theApp.m_strShibie));
        if (!rs.IsOpen())
            return false;
        if (!rs.IsEOF())
            store = rs.GetCollect("ming");
    }
    return conn.ExecuteSQL(Sql("INSERT INTO dian.dx_qianming (userid, ming) VALUES (:userid, :ming) ON CONFLICT (userid) DO NOTHING")
                               .bind("ming", defaultSignature(store)));
}
}
