/*
 * Reads the signed-in user's rows from two databases. An empty optional means that the read
 * failed, which callers must keep apart from a switched-off account or an allowance of 0.
 */
#include "sms/SmsAccount.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "sms/SmsTexts.h"

namespace sms {

std::optional<AccountSwitches> accountSwitches(const QString& connectionName)
{
    CAdoConnYonghu conn(connectionName);
    const CRecordset rs =
        conn.GetRecordSet(Sql("SELECT dxzt, shenhe, dxgl FROM yonghu.yonghu WHERE yhid=:yhid")
                              .bind("yhid", theApp.m_strUserId.toLongLong()));
    if (!rs.IsOpen())
        return std::nullopt;
    // The query itself succeeded here, so the message for a missing account row has to be shown by
    // this function.
    if (rs.IsEOF()) {
        prompt::error(CAdoConnYonghu::failureText(), smstexts::kHint);
        return std::nullopt;
    }
    AccountSwitches a;
    a.on = rs.toInt("dxzt") != 0;
    a.shenhe = int(rs.toInt("shenhe"));
    // Only the value 1 turns the filter on, whereas any dxzt other than 0 counts as on.
    a.filter = rs.toInt("dxgl") == 1;
    return a;
}

std::optional<int> allowance(const QString& connectionName)
{
    CAdoConnDuanxin conn(connectionName);
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT shu FROM duanxin.cangku WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()));
    if (!rs.IsOpen())
        return std::nullopt;
    return rs.IsEOF() ? 0 : int(rs.toInt("shu"));
}
}
