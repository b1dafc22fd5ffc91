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
#include <algorithm>
#include <utility>
#include <optional>
#include <QSet>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace doc {

namespace {
bool refuse(const Refusal& r, const std::function<void(Field)>& focus)
{
    if (!r.text.isEmpty())
        prompt::warning(r.text, r.caption);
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

// A row of a products' read: the product is still there and, where
// `ckid` is not null, what that warehouse holds of it (`have` may be null
// when the read asked no stock).
void takeProductRow(const QVariant& spid, const QVariant& ckid, const QVariant& kucun, QSet<QString>* present,
                    QHash<NeedKey, double>* have)
{
    present->insert(QString::number(spid.toLongLong()));
    if (have && !ckid.isNull())
        have->insert({spid.toLongLong(), ckid.toLongLong()}, kucun.toDouble());
}

// Which of the products still have a row and what the warehouses hold of
// them, in one statement a batch of products; a product and warehouse
// without a row holds 0.
bool productsAndStock(CAdoConn& conn, const QVariantList& spids, const QSet<qint64>& ckids, QSet<QString>* present,
                      QHash<NeedKey, double>* have)
{
    const QList<qint64> warehouses(ckids.cbegin(), ckids.cend());
    const int per = qMax(1, conn.parameterLimit() - int(warehouses.size()) - 1);
    for (qsizetype from = 0; from < spids.size(); from += per) {
        Sql sql;
        const QString p = sql.bindList(QStringLiteral("s"), spids.mid(from, per));
        const QString w = sql.bindList(QStringLiteral("c"), warehouses);
        sql += QStringLiteral("SELECT s.spid, c.ckid, c.kucun FROM dian.shangpin s LEFT JOIN dian.ckkucun c "
                              "ON c.spid=s.spid AND c.userid=s.userid AND c.ckid IN (%2) WHERE s.userid=:userid AND s.spid IN (%1)")
                   .arg(p, w);
        const bool ok = conn.Read(sql, [present, have](QSqlQuery& q) {
            while (q.next())
                takeProductRow(q.value(0), q.value(1), q.value(2), present, have);
        });
        if (!ok)
            return false;
    }
    return true;
}

// What the warehouses hold of the needed products: the same read, whose
// products are known to be there.
bool warehouseStock(CAdoConn& conn, const QList<NeedKey>& needs, QHash<NeedKey, double>* have)
{
    QVariantList spids;
    QSet<qint64> listed, ckids;
    for (const NeedKey& k : needs) {
        if (!listed.contains(k.first)) {
            listed.insert(k.first);
            spids << k.first;
        }
        ckids.insert(k.second);
    }
    QSet<QString> present;
    return productsAndStock(conn, spids, ckids, &present, have);
}
}

bool DocumentSession::resolveNames(bool* booksOpen)
{
    // The header's names and the books, asked in one statement. The account
    // is :userid once (in the books test) and a name of its own in every other
    // part: a name used twice sends SQLite's driver down its slow binding path.
    Header& h = m_doc.head;
    const qint64 account = m_conn.userId().toLongLong();
    Sql sql;
    int accounts = 0;
    const auto one = [&](const char* table, const char* key, const char* name, const char* param) {
        const QString u = Sql::numbered(u"u", accounts++);
        sql.bind(u, account);
        return QStringLiteral("(SELECT %2 FROM dian.%1 WHERE %3=:%4 AND userid=:%5 ORDER BY %2 LIMIT 1)")
            .arg(QLatin1String(table), QLatin1String(key), QLatin1String(name), QLatin1String(param), u);
    };
    sql += QStringLiteral("SELECT %1, %2, %3, %4, %5, %6")
               .arg(one("danwei", "dwid", "danwei", "n_p"), one("dian", "did", "ming", "n_s"), one("yuangong", "ygid", "ming", "n_h"),
                    one("cangku", "ckid", "cangku", "n_w"), one("cangku", "ckid", "cangku", "n_w2"), books::openTest());
    // The payment method typed and the first one, so that neither the unit
    // nor the fresh form after it asks again.
    const bool payMethod = m_behaviour.hasPayMethod();
    const QString typedMethod = h.payMethod.trimmed();
    if (payMethod) {
        const QString u = Sql::numbered(u"u", accounts++);
        sql.bind(u, account);
        sql += QStringLiteral(", %1, (SELECT fangshi FROM dian.spxsfangshi WHERE userid=:%2 ORDER BY fsid LIMIT 1)")
                   .arg(one("spxsfangshi", "fsid", "fangshi", "n_f"), u);
    }
    // The lines' products come with the names (one round trip for both,
    // the line check reading no more): those still there and, where the
    // kind checks stock, what the warehouses named in the header hold of
    // them. Nothing is asked between the two, so reading them together
    // changes no answer. A document of more products than a statement's
    // parameters takes reads them apart, as before.
    const int nameColumns = payMethod ? 8 : 6;
    m_linesAhead.reset();
    LinesAhead lines;
    lines.spids = postedProducts();
    const bool linesAlong = !lines.spids.isEmpty() && lines.spids.size() <= m_conn.parameterLimit() - 32;
    const bool stockAlong = linesAlong && !m_behaviour.stockNeeds(*this).isEmpty();
    if (linesAlong) {
        const QString spids = sql.bindList(QStringLiteral("l"), lines.spids);
        const QString u = Sql::numbered(u"u", accounts++);
        sql.bind(u, account);
        const QString stock = stockAlong ? QStringLiteral("c.ckid, c.kucun FROM dian.shangpin s LEFT JOIN dian.ckkucun c ON c.spid=s.spid "
                                                          "AND c.userid=s.userid AND c.ckid IN (%1, %2)")
                                               .arg(one("cangku", "ckid", "cangku", "l_w"), one("cangku", "ckid", "cangku", "l_w2"))
                                         : QStringLiteral("NULL, NULL FROM dian.shangpin s");
        sql += QStringLiteral(", 0, NULL, NULL, NULL UNION ALL SELECT %1, 1, s.spid, %2 WHERE s.userid=:%3 AND s.spid IN (%4)")
                   .arg(QStringLiteral("NULL, ").repeated(nameColumns).chopped(2), stock, u, spids);
        if (stockAlong)
            sql.bind("l_w", h.warehouse).bind("l_w2", h.warehouse2);
    }
    sql.bind("n_p", h.partner).bind("n_s", h.store).bind("n_h", h.handler).bind("n_w", h.warehouse).bind("n_w2", h.warehouse2)
        .bind("books_open", books::kOpenMark);
    if (payMethod)
        sql.bind("n_f", typedMethod);
    const CRecordset rs = m_conn.GetRecordSet(sql);
    if (!rs.IsOpen() || rs.IsEOF())
        return false;
    // The names' row is the one marked 0; the products' rows follow it.
    int names = 0;
    if (linesAlong) {
        if (stockAlong)
            lines.stock.emplace();
        for (int row = 0; row < rs.GetRecordCount(); ++row) {
            if (rs.at(row, nameColumns).toInt() == 0) {
                names = row;
                continue;
            }
            takeProductRow(rs.at(row, nameColumns + 1), rs.at(row, nameColumns + 2), rs.at(row, nameColumns + 3), &lines.present,
                           stockAlong ? &lines.stock->have : nullptr);
        }
    }
    m_payMethodFound = payMethod ? qMakePair(typedMethod, rs.at(names, 6).toLongLong()) : QPair<QString, qint64>();
    m_firstPayMethod = payMethod ? rs.at(names, 7).toString() : QString();
    const auto id = [&rs, names](int i) { return rs.at(names, i).toLongLong(); };
    if (stockAlong) {
        // The warehouses as the names found them: what the read covered.
        for (const qint64 ckid : {id(3), id(4)})
            if (ckid != 0)
                lines.stock->ckids.insert(ckid);
        for (const QVariant& v : lines.spids)
            lines.stock->spids.insert(v.toLongLong());
    }
    if (linesAlong)
        m_linesAhead = std::move(lines);
    h.dwid = m_behaviour.hasPartner() && !h.partner.isEmpty() ? id(0) : 0;
    h.did = m_behaviour.hasStore() && !h.store.isEmpty() ? id(1) : 0;
    h.handlerYgid = h.handler.isEmpty() ? 0 : id(2);
    h.ckid = m_behaviour.hasWarehouse() && !h.warehouse.isEmpty() ? id(3) : 0;
    h.ckid2 = m_behaviour.hasWarehouse2() && !h.warehouse2.isEmpty() ? id(4) : 0;
    *booksOpen = id(5) > 0;
    return true;
}

namespace {
// Which of `keys` (values of `column` in `table`) still have a row, in one statement.
// As many keys a statement as its parameters allow.
bool stillThere(CAdoConn& conn, const char* table, const char* column, const QVariantList& keys, QSet<QString>* present)
{
    const int per = conn.parameterLimit();
    for (qsizetype from = 0; from < keys.size(); from += per) {
        Sql sql;
        const QString marks = sql.bindList(QStringLiteral("p"), keys.mid(from, per));
        sql += QStringLiteral("SELECT %2 FROM dian.%1 WHERE userid=:userid AND %2 IN (%3)")
                   .arg(QLatin1String(table), QLatin1String(column), marks);
        if (!conn.ForEach(sql, [present](const QSqlRecord& rec) {
                present->insert(rec.value(0).toString());
                return true;
            }))
            return false;
    }
    return true;
}
}


bool DocumentSession::checkLines(Refusal* r)
{
    // The lines' products and accounts that are still there; with the
    // products, what the warehouses of the stock check hold of them.
    QSet<QString> products, accounts;
    const QVariantList spids = postedProducts();
    QVariantList codes;
    for (const PostedLine& i : postedLines())
        if (i.line->isAccount())
            codes << i.line->account;
    m_stockAhead.reset();
    StockAhead ahead;
    for (const StockNeed& n : m_behaviour.stockNeeds(*this)) {
        ahead.spids.insert(n.spid);
        ahead.ckids.insert(n.ckid);
    }
    const bool withStock = !spids.isEmpty() && !ahead.ckids.isEmpty();
    // What the names' statement read serves when it asked about these
    // products and, for the stock, covered every warehouse needed.
    std::optional<LinesAhead> along = std::exchange(m_linesAhead, std::nullopt);
    const bool alongServes = along && along->spids == spids
                             && (!withStock || (along->stock && along->stock->ckids.contains(ahead.ckids)));
    bool productsRead = true;
    if (alongServes) {
        products = std::move(along->present);
        if (withStock)
            ahead = std::move(*along->stock);
    } else {
        productsRead = withStock ? productsAndStock(m_conn, spids, ahead.ckids, &products, &ahead.have)
                                 : stillThere(m_conn, "shangpin", "spid", spids, &products);
        for (const QVariant& v : spids)
            ahead.spids.insert(v.toLongLong());
    }
    if (!productsRead || !stillThere(m_conn, "kemu", "bianhao", codes, &accounts)) {
        *r = {m_conn.lastError()};
        return false;
    }
    if (withStock)
        m_stockAhead = std::move(ahead);
    if (!m_behaviour.readForLineQuestions(*this)) {
        *r = {};
        return false;
    }
    for (const LineTable& t : m_kind.tables) {
        const QList<Line>& lines = m_doc.list(t.list);
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (!l.isFilled())
                continue;
            const bool gone = l.isProduct() ? !products.contains(QString::number(l.spid)) : !accounts.contains(l.account);
            if (gone) {
                *r = {msg::lineProductMissing(QString::number(i + 1), l.name(), m_behaviour.listName(t.list)), Field::Lines,
                      msg::kErrorCaption};
                return false;
            }
            *r = m_behaviour.checkLine(*this, l, t.list, i);
            if (r->refused())
                return false;
            if (!m_behaviour.askAboutLine(*this, l, t.list, i))
                return false;
        }
    }
    return true;
}

std::optional<bool> DocumentSession::warehouseRowRead(qint64 spid, qint64 ckid) const
{
    if (!m_stockAhead || !m_stockAhead->spids.contains(spid) || !m_stockAhead->ckids.contains(ckid))
        return std::nullopt;
    return m_stockAhead->have.contains({spid, ckid});
}

bool DocumentSession::checkStock(Refusal* r)
{
    // Asked before the unit; the posting tests again under the locks and
    // then refuses what was not allowed here.
    m_allowedShortages.clear();
    const auto needs = byStockRow(m_behaviour.stockNeeds(*this));
    // The stock read with the lines' products serves when it covers every
    // product and warehouse needed now (a question may have changed them).
    std::optional<StockAhead> ahead = std::exchange(m_stockAhead, std::nullopt);
    const bool covered = ahead && std::all_of(needs.keyBegin(), needs.keyEnd(), [&](const NeedKey& k) {
                             return ahead->spids.contains(k.first) && ahead->ckids.contains(k.second);
                         });
    QHash<NeedKey, double> have;
    if (covered)
        have = std::move(ahead->have);
    else if (!needs.isEmpty() && !warehouseStock(m_conn, needs.keys(), &have)) {
        *r = {m_conn.lastError()};
        return false;
    }
    for (auto it = needs.cbegin(); it != needs.cend(); ++it) {
        const QList<StockNeed>& lines = it.value();
        const std::optional<StockNeed> n = shortOf(lines, have.value(it.key()));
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
    // The document's products are locked (in product order) and their stock
    // read once; every stock change locks its product row first, so what
    // was read stays true until the commit. A kind that moves no stock locks nothing.
    if (m_kind.stock == StockEffect::None)
        return true;
    QList<qint64> spids;
    for (const PostedLine& i : postedLines())
        if (i.line->isProduct())
            spids << i.line->spid;
    if (!p.stock->read(spids, err))
        return false;
    for (const QList<StockNeed>& lines : byStockRow(m_behaviour.stockNeeds(*this))) {
        const std::optional<StockNeed> n = shortOf(lines, p.stock->warehouseQuantity(lines.first().spid, lines.first().ckid));
        if (!n)
            continue;
        const Shortage s = m_behaviour.onShortage(*this, *n);
        if (p.settling || s.action == Shortage::Allow || (s.action == Shortage::Ask && m_allowedShortages.contains(needKey(*n))))
            continue;
        // A question comes after the rollback; a refusal is the unit's error.
        if (s.action == Shortage::Ask)
            m_lateShortage = {needKey(*n), s};
        *err = s.text;
        m_unitRefusalCaption = s.caption;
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
    const bool noLines = !m_kind.tables.isEmpty() && m_doc.productLines() == 0;
    if (noLines && m_behaviour.linesBeforeNames())
        return refuse({m_kind.noLinesText, Field::Search}, focusField);
    r = checkEntries();
    if (r.refused())
        return refuse(r, focusField);

    Header& h = m_doc.head;
    bool open = false;
    if (!resolveNames(&open)) {
        prompt::error(m_conn.lastError());
        return false;
    }
    const auto booksClosed = [this] {
        prompt::warning(books::kNotOpen);
        if (openBooksDialog)
            openBooksDialog();
        return false;
    };
    const bool booksFirst = m_behaviour.booksBeforeNames(*this);
    if (!open && booksFirst)
        return booksClosed();
    const bool linesFirst = booksFirst && m_behaviour.linesCheckedBeforeNames();
    if (linesFirst && !checkLines(&r))
        return r.refused() ? refuse(r, focusField) : false;
    // A name that matches no row, in the kind's order of its fields.
    for (const Field f : m_behaviour.nameOrder()) {
        const bool unknown = (f == Field::Partner && m_behaviour.hasPartner() && h.dwid == 0
                              && !(m_behaviour.partnerOptional() && h.partner.isEmpty()))
                             || (f == Field::Store && m_behaviour.hasStore() && h.did == 0)
                             || (f == Field::Handler && h.handlerYgid == 0)
                             || (f == Field::Warehouse && m_behaviour.hasWarehouse() && h.ckid == 0)
                             || (f == Field::Warehouse2 && m_behaviour.hasWarehouse2() && h.ckid2 == 0);
        if (unknown)
            return refuse(m_behaviour.unknownName(f), focusField);
    }
    // A transfer cannot move goods from a warehouse into itself.
    if (m_kind.stock == StockEffect::Transfer && h.ckid == h.ckid2)
        return refuse({msg::kSameWarehouses, Field::Warehouse2}, focusField);
    if (noLines && !m_behaviour.noLinesAfterBooks())
        return refuse({m_kind.noLinesText, Field::Search}, focusField);
    if (!open)
        return booksClosed();
    if (noLines)
        return refuse({m_kind.noLinesText, Field::Search}, focusField);
    if (!linesFirst && !checkLines(&r))
        return r.refused() ? refuse(r, focusField) : false;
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
    m_behaviour.notify(*this);
    if (rewrites() && m_kind.closesAfterRewrite && closeRequested) {
        closeRequested();
        return true;
    }
    ResetForNewDocument();
    return true;
}
}
