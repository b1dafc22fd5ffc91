#include "documents/kinds/Stocktaking.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"
#include "documents/StockLedger.h"

namespace doc {

const DocKind& stocktaking() { return *kindByName(QStringLiteral("盘点单")); }

Stocktaking& stocktakingBehaviour()
{
    static Stocktaking b;
    return b;
}

namespace counted {
double book(const Line& l) { return money::quantity(l.book); }
double count(const Line& l) { return money::quantity(l.shu); }
double amount(const Line& l) { return money::amount(l.jine); }

double bookAmount(const Line& l)
{
    // What the warehouse held (read when the line was filled, or as posted);
    // a line without it values its book quantity at its price.
    const auto held = l.extra.constFind(kBookValue);
    if (held != l.extra.cend())
        return money::round2(held->toDouble());
    return money::round2(book(l) * money::price(l.jia));
}

bool repriced(const Line& l) { return !l.extra.contains(kOfferedPrice); }

double countPrice(const Line& l)
{
    return repriced(l) ? money::price(l.jia) : l.extra.value(kOfferedPrice).toDouble();
}

void recompute(Line& l)
{
    for (QString* t : {&l.shu, &l.jia, &l.book})
        if (t->trimmed().isEmpty())
            *t = QStringLiteral("0");
    // Valued as the posting will value it.
    const bool typed = repriced(l);
    const stock::Counted c = stock::counted(count(l), countPrice(l), book(l), bookAmount(l), typed);
    if (!typed)
        l.jia = numberText(c.average);
    l.jine = numberText(c.value);
}

void takeWarehouse(Line& l, double quantity, double value)
{
    l.book = numberText(quantity);
    l.extra.insert(kBookValue, money::round2(value));
}

void offer(Line& l, double price) { l.extra.insert(kOfferedPrice, money::round6(qAbs(price))); }
}

namespace {
// The line's book side: what warehouse `ckid` holds of its product now
// (nothing without a row).
void readWarehouse(CAdoConn& conn, qint64 ckid, Line& l)
{
    counted::takeWarehouse(l, 0, 0);
    if (ckid == 0)
        return;
    const CRecordset r = conn.GetRecordSet(Sql("SELECT kucun, zonge FROM dian.ckkucun WHERE spid=:spid AND ckid=:ckid "
                                               "AND userid=:userid")
                                               .bind("spid", l.spid).bind("ckid", ckid));
    if (!r.IsEOF())
        counted::takeWarehouse(l, r.toDouble("kucun"), r.toDouble("zonge"));
}

// What a posted line wrote: the warehouse before (book) and after (count).
struct Posted {
    double book = 0, bookValue = 0, count = 0, value = 0, price = 0;
};

Posted posted(const Posting& p, const Line& l)
{
    Posted x;
    x.count = counted::count(l);
    x.value = counted::amount(l);
    x.price = money::price(l.jia);
    x.book = x.count;
    x.bookValue = x.value;
    if (const stock::Change* c = p.stockChange(l)) {
        x.value = c->warehouseValue;
        x.price = c->warehouseAverage;
        x.book = money::round4(x.count - c->quantity);
        x.bookValue = money::round2(x.value - c->value);
    }
    return x;
}
}

Refusal Stocktaking::checkRequired(const DocumentSession& s) const { return stockHeadRequired(s); }

Refusal Stocktaking::checkLine(const DocumentSession& s, const Line& l, int list, int row) const
{
    // A count of 0 is a count; below 0 is none.
    if (counted::count(l) < 0)
        return {msg::lineQuantityNegative(QString::number(row + 1), l.name()), Field::Lines, msg::kErrorCaption};
    const QList<Line>& lines = s.document().list(list);
    for (int m = 0; m < row && m < lines.size(); ++m)
        if (lines[m].isProduct() && lines[m].spid == l.spid)
            return {msg::lineCountedTwice(QString::number(row + 1), l.name(), QString::number(m + 1)), Field::Lines,
                    msg::kErrorCaption};
    return {};
}

Sql Stocktaking::lastPriceValue(DocumentSession& s)
{
    // The counted warehouse's own average before the product's over all
    // warehouses: the goods are booked there at that average.
    return lastPostedPriceValue(s, true,
                                QStringLiteral("(SELECT NULLIF(jia, 0) FROM dian.ckkucun WHERE spid=:spid AND ckid=:lp_ckid "
                                               "AND userid=:userid)"))
        .bind("lp_ckid", s.warehouseId(s.head().warehouse));
}

void Stocktaking::startLine(DocumentSession& s, Line& l, double price)
{
    // The warehouse's book quantity and value as they stand, counted 0 until typed.
    readWarehouse(s.conn(), s.warehouseId(s.head().warehouse), l);
    l.shu = QStringLiteral("0");
    counted::offer(l, price);
    counted::recompute(l);
}

std::optional<bool> Stocktaking::editCell(DocumentSession&, Line& l, const QString& field, const QString& text)
{
    // The count and the price give the amounts and gains; the rest is computed.
    if (field == QLatin1String("shu")) {
        l.shu = text;
    } else if (field == QLatin1String("jia")) {
        // A price typed values the count as today.
        l.jia = text;
        l.extra.remove(counted::kOfferedPrice);
    } else if (field == QLatin1String("beizhu"))
        return std::nullopt;
    else
        return false;
    counted::recompute(l);
    return true;
}

QString Stocktaking::cellText(const DocumentSession&, const Line& l, const QString& field) const
{
    if (!l.isProduct())
        return QString();
    if (field == QLatin1String("gain"))
        return numberText(money::round4(counted::count(l) - counted::book(l)));
    if (field == QLatin1String("bookAmount"))
        return numberText(counted::bookAmount(l));
    if (field == QLatin1String("amountGain"))
        return numberText(money::round2(counted::amount(l) - counted::bookAmount(l)));
    if (field == QLatin1String("flag"))
        return l.flagged ? QStringLiteral("T") : QStringLiteral("");
    return QString();
}

double Stocktaking::payableFromLines(const DocumentSession& s) const
{
    // The amount gain of the lines: what a draft keeps as its amount.
    double gain = 0;
    for (const Line& l : s.document().lines)
        if (l.isProduct())
            gain += money::round2(counted::amount(l) - counted::bookAmount(l));
    return money::round2(gain);
}

QVariantMap Stocktaking::lineColumns(const DocumentSession&, const Line& l, int) const
{
    // The screen's figures (a draft); a posting writes its own. Whether the
    // price was offered: a draft's is offered again when it is opened.
    return {{"shu1", counted::book(l)}, {"shu2", counted::count(l)}, {"jine1", counted::bookAmount(l)},
            {"jine2", counted::amount(l)}, {"zidongjia", counted::repriced(l) ? 0 : 1}};
}

QVariantMap Stocktaking::savedColumns(const Posting& p, const Line* l, int) const
{
    if (p.state != kPosted)
        return {};
    if (l) {
        const Posted x = posted(p, *l);
        return {{"shu1", x.book}, {"shu2", x.count}, {"jia", x.price}, {"jine1", x.bookValue}, {"jine2", x.value}};
    }
    // The header: the sums of the posted lines.
    Posted sum;
    for (const Line& line : p.s.document().lines) {
        if (!line.isProduct())
            continue;
        const Posted x = posted(p, line);
        sum.book += x.book;
        sum.count += x.count;
        sum.bookValue += x.bookValue;
        sum.value += x.value;
    }
    return {{"shu1", money::round4(sum.book)}, {"shu2", money::round4(sum.count)}, {"jine1", money::round2(sum.bookValue)},
            {"jine2", money::round2(sum.value)}};
}

bool Stocktaking::postLine(Posting& p, const Line& l, int, QString*)
{
    stock::Movement m = p.movement(l, p.s.head().ckid);
    // At the price the difference moved at: the typed one, the warehouse's
    // own average for goods missing, the offered one for goods found.
    m.priced = stock::Movement::Priced::AtCost;
    p.stock->record(p.noteStock(l, p.stock->setCount(l.spid, m.ckid, counted::count(l), counted::countPrice(l), counted::repriced(l))), m);
    return true;
}

bool Stocktaking::postDocument(Posting& p, QString*)
{
    // The journal and the ledger book what the counts changed, as read under
    // the locks, not the gain the screen showed.
    double gain = 0;
    for (const Line& l : p.s.document().lines)
        if (const stock::Change* c = l.isProduct() ? p.stockChange(l) : nullptr)
            gain += c->value;
    p.s.head().payable = numberText(money::round2(gain));
    return true;
}

QList<LedgerRow> Stocktaking::ledgerRows(const DocumentSession& s) const
{
    const double gain = money::amount(journalAmount(s));
    if (gain == 0)
        return {};
    if (gain > 0)
        return {{QStringLiteral("收入"), QStringLiteral("S002"), gain}};
    return {{QStringLiteral("支出"), QStringLiteral("Z002"), -gain}};
}

void Stocktaking::lineFromRow(DocumentSession& s, Line& l, const CRecordset& rs)
{
    l.shu = numberText(rs.toDouble("shu2"));
    if (s.m_strMode == kModeDraft) {
        // A draft counts against today's stock: its book quantity and value
        // are read again, and a price nobody typed is offered again.
        readWarehouse(s.conn(), s.head().ckid, l);
        if (rs.toInt("zidongjia") == 1)
            counted::offer(l, lastPrice(s, l.spid));
        counted::recompute(l);
        return;
    }
    l.book = numberText(rs.toDouble("shu1"));
    l.jine = numberText(rs.toDouble("jine2"));
    l.extra.insert(counted::kBookValue, rs.toDouble("jine1"));
}

Sql Stocktaking::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    return productPrintRows(s, QStringLiteral("djpandian"), number, state,
                            printName("yuangong", "ming", "ygid", "ygid1", "jingshou") + QStringLiteral(", ")
                                + printName("cangku", "cangku", "ckid", "ckid", "cangku"),
                            QString(), QString(),
                            QStringLiteral("a.shu1, a.shu2, a.shu2-a.shu1 AS shu3, a.jia, a.jine1, a.jine2, "
                                           "a.jine2-a.jine1 AS jine3"));
}
}
