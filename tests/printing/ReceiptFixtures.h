/*
 * Builds a receipt layout with fixed captions, font faces and sizes, so that tests can look for
 * known text; only the title and the logo value vary by argument. It also registers
 * receipt::Columns with Qt's meta-type system for use in data-driven tests. That declaration has
 * to stand at global scope, outside the fixture namespace.
 */
#pragma once
// A receipt layout with the shipped sale layout's captions and fonts.
#include "printing/ReceiptData.h"
#include "printing/ReceiptPrinter.h"

#include <QMetaType>

namespace fixture {

inline receipt::Layout receiptLayout(const QString& title = QStringLiteral("欢迎光临"), int logo = 0)
{
    receipt::Layout l;
    l.title = title;
    l.titleFace = l.bodyFace = QStringLiteral("Noto Sans CJK SC");
    l.titleSize = 120;
    l.bodySize = 96;
    l.number = QStringLiteral("单号:");
    l.cashier = QStringLiteral("收银:");
    l.payMethod = QStringLiteral("付款方式:");
    l.time = QStringLiteral("时间:");
    l.nameColumn = QStringLiteral("品名");
    l.quantityColumn = QStringLiteral("数量");
    l.amountColumn = QStringLiteral("金额");
    l.discount = QStringLiteral("折让:");
    l.received = QStringLiteral("应收:");
    l.tendered = QStringLiteral("实收:");
    l.change = QStringLiteral("找零:");
    l.memberCard = QStringLiteral("会员卡号:");
    l.memberName = QStringLiteral("会员姓名:");
    l.memberSpent = QStringLiteral("本次消费:");
    l.memberPoints = QStringLiteral("累计积分:");
    l.note = QStringLiteral("谢谢惠顾");
    l.logo = logo;
    return l;
}
}

// Columns in a test's table of cases.
Q_DECLARE_METATYPE(receipt::Columns)
