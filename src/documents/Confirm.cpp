// 确定 on a document: the checks in their order, the questions before the
// unit, the posting, the print question and the reset. Nothing is written
// until every check passed and every question was answered.
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "masterdata/Books.h"

#include <QMap>
#include <optional>
#include <QSqlRecord>

namespace doc {

namespace {
bool refuse(const Refusal& r, const std::function<void(Field)>& focus)
{
    prompt::info(r.text, r.caption);
    if (focus)
        focus(r.field);
    return false;
}

using NeedKey = QPair<qint64, qint64>;  // product, warehouse

// The lines' needs by product and warehouse (in that order), each in line order.
QMap<NeedKey, QList<StockNeed>> byStockRow(const QList<StockNeed>& needs)
{
    QMap<NeedKey, QList<StockNeed>> out;
    for (const StockNeed& n : needs)
        out[{n.spid, n.ckid}].append(n);
    return out;
}

// The need of a product and warehouse, its quantities added up, named after
// the line at which they pass what the warehouse has; nullopt when they fit.
std::optional<StockNeed> shortOf(const QList<StockNeed>& lines, double have)
{
    StockNeed total = lines.first();
    total.quantity = 0;
    std::optional<StockNeed> shortAt;
    for (const StockNeed& n : lines) {
        total.quantity += n.quantity;
        if (!shortAt && total.quantity > have + 1e-9) {
            shortAt = n;
        }
    }
    if (!shortAt)
        return std::nullopt;
    shortAt->quantity = total.quantity;
    return shortAt;
}

QString needKey(const StockNeed& n) { return QStringLiteral("%1/%2").arg(n.spid).arg(n.ckid); }

// The quantity in the warehouse, 0 when it has no row for the product.
bool warehouseStock(CAdoConn& conn, const StockNeed& n, double* have)
{
    *have = 0;
    return conn.ForEach(Sql("SELECT kucun FROM dian.ckkucun WHERE spid=:spid AND ckid=:ckid AND userid=:userid")
                            .bind("spid", n.spid).bind("ckid", n.ckid),
                        [have](const QSqlRecord& r) {
                            *have = r.value(0).toDouble();
                            return false;
                        });
}
}

bool DocumentSession::checkLines(Refusal* r)
{
    for (const LineTable& t : m_kind.tables) {
        const QList<Line>& lines = m_doc.list(t.list);
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (!l.isFilled())
                continue;
            if (l.isProduct()) {
                const QVariant n = m_conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE spid=:spid AND userid=:userid").bind("spid", l.spid));
                if (n.toLongLong() == 0) {
                    *r = {msg::lineProductMissing(QString::number(i + 1), l.name()), Field::Lines, msg::kErrorCaption};
                    return false;
                }
            }
            *r = m_behaviour.checkLine(*this, l, t.list, i);
            if (r->refused())
                return false;
        }
    }
    return true;
}

bool DocumentSession::checkStock(Refusal* r)
{
    // Asked before the unit; the posting tests again under the locks and
    // then refuses what was not allowed here.
    m_allowedShortages.clear();
    const auto needs = byStockRow(m_behaviour.stockNeeds(*this));
    for (const QList<StockNeed>& lines : needs) {
        double have = 0;
        if (!warehouseStock(m_conn, lines.first(), &have)) {
            *r = {m_conn.lastError()};
            return false;
        }
        const std::optional<StockNeed> n = shortOf(lines, have);
        if (!n)
            continue;
        const Shortage s = m_behaviour.onShortage(*this, *n);
        if (s.action == Shortage::Refuse) {
            *r = {s.text, Field::Lines, s.caption};
            return false;
        }
        if (s.action == Shortage::Ask) {
            if (!prompt::yes(s.text, s.caption)) {
                *r = {};
                return false;
            }
            m_allowedShortages.insert(needKey(*n));
        }
    }
    return true;
}

bool DocumentSession::lockStock(Posting& p, QString* err)
{
    const auto needs = byStockRow(m_behaviour.stockNeeds(*this));
    if (needs.isEmpty())
        return true;
    // Every stock change locks its product row first, so with these locked
    // (in product order) no warehouse row of them changes until the commit.
    if (p.conn.engine() == Engine::PostgreSQL) {
        QStringList marks;
        Sql lock;
        qint64 last = -1;
        for (const NeedKey& k : needs.keys()) {
            if (k.first == last)
                continue;
            last = k.first;
            lock.bind(QStringLiteral("s%1").arg(marks.size()), k.first);
            marks << QStringLiteral(":s%1").arg(marks.size());
        }
        lock += QStringLiteral("SELECT spid FROM dian.kucun WHERE userid=:userid AND spid IN (%1) ORDER BY spid FOR UPDATE")
                    .arg(marks.join(QLatin1Char(',')));
        if (!p.conn.ForEach(lock, [](const QSqlRecord&) { return true; })) {
            *err = p.conn.lastError();
            return false;
        }
    }
    for (const QList<StockNeed>& lines : needs) {
        double have = 0;
        if (!warehouseStock(p.conn, lines.first(), &have)) {
            *err = p.conn.lastError();
            return false;
        }
        const std::optional<StockNeed> n = shortOf(lines, have);
        if (!n)
            continue;
        const Shortage s = m_behaviour.onShortage(*this, *n);
        if (s.action == Shortage::Allow || (s.action == Shortage::Ask && m_allowedShortages.contains(needKey(*n))))
            continue;
        *err = s.text;
        return false;
    }
    return true;
}

bool DocumentSession::OnConfirm()
{
    // A shown document only prints, which needs the print level.
    if (isReadOnly()) {
        m_strMemoCopy = m_doc.head.memo;
        if (rights::check(m_kind.rightName(), rights::Print))
            PrintDocument();
        return false;
    }
    if (!rights::check(m_kind.rightName(), rights::Operate))
        return false;
    m_strMemoCopy = m_doc.head.memo;
    UpdateTotalsRow();
    Refusal r = m_behaviour.checkRequired(*this);
    if (r.refused())
        return refuse(r, focusField);
    // Counted lines, not a "changed" flag: a search that found nothing posts nothing.
    if (!m_kind.tables.isEmpty() && m_doc.productLines() == 0)
        return refuse({m_kind.noLinesText, Field::Search}, focusField);

    Header& h = m_doc.head;
    if (m_behaviour.hasPartner()) {
        h.dwid = partnerId(h.partner);
        if (h.dwid == 0 && !(m_behaviour.partnerOptional() && h.partner.isEmpty()))
            return refuse({msg::kUnknownPartner, Field::Partner}, focusField);
    }
    if (m_behaviour.hasStore()) {
        h.did = storeId(h.store);
        if (h.did == 0)
            return refuse({msg::kUnknownStore, Field::Store}, focusField);
    }
    h.handlerYgid = employeeId(h.handler);
    if (h.handlerYgid == 0)
        return refuse({msg::kUnknownHandler, Field::Handler}, focusField);
    if (m_behaviour.hasWarehouse()) {
        h.ckid = warehouseId(h.warehouse);
        if (h.ckid == 0)
            return refuse({msg::kUnknownWarehouse, Field::Warehouse}, focusField);
    }
    if (m_behaviour.hasWarehouse2()) {
        h.ckid2 = warehouseId(h.warehouse2);
        if (h.ckid2 == 0)
            return refuse({msg::kUnknownWarehouse, Field::Warehouse2}, focusField);
    }
    if (!books::areOpen(m_conn)) {
        prompt::info(books::kNotOpen);
        if (openBooksDialog)
            openBooksDialog();
        return false;
    }
    if (!checkLines(&r))
        return refuse(r, focusField);
    if (!checkStock(&r))
        return r.refused() ? refuse(r, focusField) : false;
    r = m_behaviour.checkAmounts(*this);
    if (r.refused())
        return refuse(r, focusField);
    if (h.paid.trimmed().isEmpty())
        h.paid = QStringLiteral("0");

    // Questions come before the transaction.
    m_completeOrder = !m_strOrderNumber.isEmpty() && prompt::yes(msg::kCompleteOrder);
    if (!m_behaviour.askBeforePosting(*this))
        return false;
    if (!PostDocument())
        return false;
    if (!m_kind.printKey.isEmpty()
        && prompt::yes(m_kind.printQuestion.isEmpty() ? msg::postedAskPrint(m_kind.name) : m_kind.printQuestion))
        PrintDocument();
    ResetForNewDocument();
    return true;
}
}
