#pragma once
// Points exchanged for a gift (dian.hyjifencl) and the store's gift list
// (dian.hyduihuan). An exchange is one unit: the gift found or added, the
// points taken only while the card is valid and still holds them (two
// counters can never take the points below 0), the exchange row with the
// points before and after, and the log row. A refused exchange writes
// nothing, a new gift name included. A void deletes the row and gives its
// points back once, however many screens void it at the same time.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace redemption {

inline const QString kFunction = QStringLiteral("会员积分处理");
inline const QString kHistoryFunction = QStringLiteral("会员积分处理明细");
inline const QString kLogText = QStringLiteral("会员积分处理");
inline const QString kVoidLogText = QStringLiteral("会员积分处理作废");
inline const QString kSmsOption = QStringLiteral("兑换发送短信");
inline const QString kSmsOptionGroup = QStringLiteral("duihuan");

inline const QString kNoMember = QStringLiteral("没有会员信息!");
inline const QString kNoGift = QStringLiteral("没有可兑换的物品!");
inline const QString kZeroPoints = QStringLiteral("兑换积分不能为0!");
inline const QString kMemberGone = QStringLiteral("该会员不存在或已被删除!");
inline const QString kVoidCard = QStringLiteral("该会员卡已作废不能参与积分兑换");
inline const QString kTooManyPoints = QStringLiteral("错误:待处理(兑换)的积分超过了该会员所累计的积分!");
inline const QString kDone = QStringLiteral("积分(兑换)完成!");
inline const QString kGiftsInUse = QStringLiteral("不能完成清空操作,有一个或多个积分处理明细存在!");
inline const QString kGiftsCleared = QStringLiteral("兑换物品已清空!");
inline const QString kExchangeGone = QStringLiteral("该处理明细不存在!");
inline const QString kAskVoid = QStringLiteral("确定要作废该处理明细吗?");

// The member as the dialog shows it.
struct MemberPoints {
    qint64 hyid = 0;
    QString bianhao, lei, ming;
    qint64 jifen = 0;
    bool valid = true;
};
std::optional<MemberPoints> memberByCard(CAdoConn& conn, const QString& bianhao);
std::optional<MemberPoints> memberById(CAdoConn& conn, qint64 hyid);

// The gift names in the order they were added.
QStringList gifts(CAdoConn& conn);

struct Exchange {
    qint64 hyid = 0;
    QString gift;
    qint64 points = 0;
    QString beizhu;
    qint64 ygid = 0;  // the employee who records it
};
enum class Outcome { Done, MemberGone, VoidCard, TooManyPoints, Failed };
struct Recorded {
    qint64 hyclid = 0;
    qint64 before = 0, after = 0;  // the stored points around the exchange
    QString phone, name;           // for the notice
};
Outcome redeem(CAdoConn& conn, const Exchange& e, Recorded* out, QString* error);
// The refusal text of an outcome (empty for Done and Failed).
QString refusalText(Outcome o);

// Empties the gift list while no exchange of the account exists.
enum class ClearOutcome { Cleared, InUse, Failed };
ClearOutcome clearGifts(CAdoConn& conn, QString* error);

// One exchange with its member, gift, employee and card type.
struct Record {
    qint64 hyclid = 0, hyid = 0;
    QString bianhao, lei, ming, wupin, jingshou;
    qint64 jifen1 = 0, jifen2 = 0, jifen3 = 0;
    QString shijian, beizhu;
};
std::optional<Record> load(CAdoConn& conn, qint64 hyclid);

// Deletes the exchange and gives its points back to its member.
enum class VoidOutcome { Voided, Gone, Failed };
VoidOutcome voidExchange(CAdoConn& conn, qint64 hyclid, QString* error);

// The history list of one member's exchanges, oldest first.
ListSpec historySpec();
// That member's exchanges in the period (none: every period).
ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period);

// The history screens word a month as period::monthCaption and a range
// as journal::rangeCaption do; no period reads:
inline const QString kAllPeriods = QStringLiteral("查询时间段:所有时间");
}
