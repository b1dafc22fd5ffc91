/*
 * Checks, stores, reloads and prints a customer's document, taking the names of its two amount
 * columns from m_amounts, so that one body of code serves kinds with different columns. Each check
 * returns a Refusal, an empty one when it finds nothing to object to. lineColumns puts the head's
 * amounts on every line, and headerFromRow reads the settled one back from such a row, so both
 * must go by the same column name.
 */
#include "documents/kinds/CustomerDocument.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"

#include <cmath>

namespace doc {

// The first empty field ends the check, so the order of the tests is the order in which the user
// is sent to the fields.
Refusal CustomerDocument::checkRequired(const DocumentSession& s) const
{
    const Header& h = s.head();
    if (h.partner.isEmpty()) return {msg::kFillCustomer, Field::Partner};
    if (h.store.isEmpty()) return {msg::kFillStore, Field::Store};
    if (h.handler.isEmpty()) return {msg::kFillSaleHandler, Field::Handler};
    // The return names its receiving warehouse so too.
    if (h.warehouse.isEmpty()) return {msg::kFillOutWarehouse, Field::Warehouse};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

Refusal CustomerDocument::checkLine(const DocumentSession& s, const Line& l, int list, int row) const
{
    if (money::quantity(l.shu) == 0)
        return {msg::lineSaleQuantityZero(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    return KindBehaviour::checkLine(s, l, list, row);
}

Refusal CustomerDocument::checkAmounts(const DocumentSession& s) const
{
    // The settled amount may equal the booked one, never exceed it.
    if (money::amount(s.head().payable) < money::amount(s.head().paid))
        return {m_amounts.settledAboveText, Field::Paid};
    return {};
}

// std::trunc cuts toward zero, so a zhekou of 95.7 is stored as 95, not 96.
QVariantMap CustomerDocument::lineColumns(const DocumentSession& s, const Line& l, int) const
{
    // Every line carries the document's two amounts; the discount is a whole percent.
    return {{m_amounts.booked, money::amount(s.head().payable)},
            {m_amounts.settled, money::amount(s.head().paid)},
            {"zhekou", std::trunc(money::parse(l.zhekou))}};
}

void CustomerDocument::headerFromRow(DocumentSession& s, const CRecordset& rs)
{
    s.head().paid = storedAmount(rs.toDouble(m_amounts.settled));
    if (!s.isReadOnly())
        return;
    // Where the detail rows differ in method, the lowest xsmxid with a matching spxsfangshi row
    // decides.
    const QString method = s.conn()
                               .Scalar(Sql("SELECT f.fangshi FROM dian.spxsmingxi m JOIN dian.spxsfangshi f ON f.fsid=m.fsid "
                                           "AND f.userid=m.userid WHERE m.bianhao=:b AND m.lei=:lei AND m.userid=:userid "
                                           "ORDER BY m.xsmxid LIMIT 1")
                                           .bind("b", rs.GetCollect("bianhao"))
                                           .bind("lei", s.kind().name))
                               .toString();
    // Without such a row the text is empty, and the head keeps the method it already had.
    if (!method.isEmpty())
        s.head().payMethod = method;
}

Sql CustomerDocument::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // The print table's columns are the lines' own names (its key, the two
    // amounts); the note and the payment method are the form's.
    return productPrintRows(s, s.kind().table(0)->table, number, state,
                            partnerPrintColumns(QStringLiteral("b")) + QStringLiteral(", ")
                                + printName("dian", "ming", "did", "did", "dian_ming") + QStringLiteral(", ")
                                + printName("yuangong", "ming", "ygid", "ygid1", "jingshou") + QStringLiteral(", ")
                                + printName("cangku", "cangku", "ckid", "ckid", "cangku"),
                            QStringLiteral("a.zhekou, a.%1, a.%2, :fangshi AS fangshi").arg(m_amounts.booked, m_amounts.settled),
                            QStringLiteral("LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid"))
        .bind("fangshi", s.head().payMethod);
}
}
