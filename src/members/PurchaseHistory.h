#pragma once
// "会员消费明细": the product lines sold to members (spxsmingxi lines whose
// member, card type, product, category and payment method exist), oldest
// first. A retail return's amount is shown and counted negative; reversed
// lines are red and count 0 in the total, and are exported like the others.
#include "controls/ListSpec.h"
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"
#include "data/Dialect.h"

#include <QDate>
#include <QString>
#include <optional>

namespace purchases {

inline const QString kFunction = QStringLiteral("会员消费明细");
inline const QString kAllMembers = QStringLiteral("会员:全部会员");
inline const QString kRetailReturn = QStringLiteral("零售退货单");

ListSpec spec(int pageSize);

// One member's lines in a period (none: every period); a period alone when hyid is 0.
ListFilter ofMember(qint64 hyid, const std::optional<dialect::Period>& period);

// "查询条件": an empty text adds nothing; the dates always hold.
struct Query {
    QString hybh;      // card number contains
    QString ming;      // holder's name or its pinyin initials contain
    QString shangpin;  // product name, code, specification or pinyin contain
    QString fangshi;   // payment method, exactly
    QDate from, to;
};
ListFilter ofQuery(Engine engine, const Query& q);

// The account's payment methods in their order ("消费方式").
QStringList paymentMethods(AdoConnBase& conn);

// The kinds whose document "查看单据" opens; other kinds open nothing.
bool opensDocument(const QString& kind);
}
