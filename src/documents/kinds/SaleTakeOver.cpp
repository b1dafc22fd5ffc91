/*
 * Fills a sales return from the posted sale it takes back, and checks that sale again when the
 * return is posted. takeOverSale reads the sale in a second session, copies its head and lines
 * into the form and keeps its number under kTakenFrom. holdTakenFrom finds the sale by that number
 * and locks its journal row, so the entry must survive until posting.
 */
#include "documents/kinds/SaleTakeOver.h"
#include "app/Prompt.h"
#include "documents/KindBehaviour.h"
#include "documents/Messages.h"
#include "documents/kinds/SalesDocument.h"

namespace doc {

// Partner, note and paid amount are left to the caller.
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
    // The form is written only after this read has succeeded.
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

bool holdTakenFrom(Posting& p, QString* error, bool alone)
{
    const QString from = p.s.head().extra.value(kTakenFrom).toString();
    if (from.isEmpty() || p.state != kPosted)
        return true;
    const DocKind* sale = nullptr;
    // The link is stored on the sale's side, so the table is searched for the kind that names this
    // return.
    for (const DocKind& k : allKinds())
        if (k.returnedBy == p.s.kind().name)
            sale = &k;
    if (!sale)
        return true;
    // FOR SHARE lets several returns hold the row together but blocks an update of it; FOR UPDATE
    // admits one at a time.
    const QString share = p.conn.engine() != Engine::PostgreSQL ? QString()
                          : alone                                 ? QStringLiteral(" FOR UPDATE")
                                                                  : QStringLiteral(" FOR SHARE");
    const CRecordset rs = p.conn.GetRecordSet(
        Sql(QStringLiteral("SELECT hong FROM dian.liushui WHERE bianhao=:b AND lei=:lei AND userid=:userid") + share)
            .bind("b", from)
            .bind("lei", sale->name));
    if (!rs.IsOpen()) {
        *error = p.conn.lastError();
        return false;
    }
    // A sale whose journal row is missing is refused like a reversed one.
    if (rs.IsEOF() || rs.toInt("hong") != 0) {
        *error = msg::takenFromReversed(sale->name, from);
        return false;
    }
    return true;
}
}
