#include "documents/kinds/SaleTakeOver.h"
#include "app/Prompt.h"
#include "documents/Messages.h"
#include "documents/kinds/SalesDocument.h"

namespace doc {

void takeSaleHead(const Header& from, Header& h)
{
    h.handler = from.handler;
    h.handlerYgid = from.handlerYgid;
    h.warehouse = from.warehouse;
    h.ckid = from.ckid;
    h.date = from.date;
    h.clerk = from.clerk;
    h.clerkYgid = from.clerkYgid;
    h.store = from.store;
    h.did = from.did;
    // A method the sale no longer has leaves the form's.
    if (!from.payMethod.isEmpty())
        h.payMethod = from.payMethod;
}

bool takeOverSale(DocumentSession& s, const QString& number)
{
    // The sale read as its own screen shows it posted: names, amounts,
    // payment method of its first detail row, lines with today's retail price.
    SalesDocument behaviour;
    DocumentSession sale(*kindByName(QStringLiteral("销售单")), behaviour, s.conn().connectionName());
    if (!sale.readStored(number, kPosted)) {
        prompt::warning(msg::kNotFound);
        return false;
    }
    const Header& from = sale.head();
    Header& h = s.head();
    h.partner = from.partner;
    h.dwid = from.dwid;
    takeSaleHead(from, h);
    const QVariant memo = s.conn().Scalar(
        Sql("SELECT beizhu FROM dian.liushui WHERE bianhao=:b AND lei=:lei AND userid=:userid").bind("b", number).bind("lei", sale.kind().name));
    if (memo.isValid())
        h.memo = memo.toString();
    h.paid = from.paid;
    h.extra.insert(kTakenFrom, number);
    s.document().lines = sale.document().lines;
    s.m_bModified = true;
    s.UpdateTotalsRow();
    return true;
}
}
