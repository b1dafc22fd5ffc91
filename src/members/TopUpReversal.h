#pragma once
// "反充值" of the top-up history: a top-up taken back off the card once and
// only once, through the shared reversal (its claim on the journal row
// decides who reverses), with this command's own right, question, log text
// and refusals.
#include <QString>

namespace topupreversal {

inline const QString kAsk = QStringLiteral("反充值将影响多个账目,可能会使会员预付金额为负值,确定此操作吗?");
inline const QString kNotTopUp = QStringLiteral("不是充值单据不能进行此操作!");
inline const QString kAlreadyReversed = QStringLiteral("该单据已做反充值处理,不能重复此操作!");
inline const QString kLogText = QStringLiteral("会员反充值");

// The movement `serial` of kind `lei` ("充值" or "消费") as the history row
// shows it: the right 会员充值 (3), the question, then the reversal. True
// when it was reversed.
bool reverse(const QString& serial, const QString& lei, const QString& connectionName = QString());
}
