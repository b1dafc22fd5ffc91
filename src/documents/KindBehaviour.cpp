// The shared answers of the kind hooks; a kind overrides where it differs.
#include "documents/KindBehaviour.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/LineEntry.h"
#include "documents/Messages.h"

namespace doc {

// Price and amount go through money:: here, so the row holds numbers while the line keeps its
// typed text. The quantity is not set; that is left to the caller.
stock::Movement Posting::movement(const Line& l, qint64 ckid) const
{
    stock::Movement m;
    m.kind = s.kind().name;
    m.memo = s.head().memo;
    m.spid = l.spid;
    m.ckid = ckid;
    m.price = money::price(l.jia);
    m.amount = money::amount(l.jine);
    return m;
}

// The lookup goes by the address of the line, so it must be given the very Line object that
// noteStock was given; a copy finds nothing. Null also when the posting has no stock batch.
const stock::Change* Posting::stockChange(const Line& l) const
{
    const auto it = m_stockOps.constFind(&l);
    return stock && it != m_stockOps.cend() ? &stock->change(*it) : nullptr;
}

Refusal KindBehaviour::checkLine(const DocumentSession&, const Line& l, int list, int row) const
{
    const QString r = QString::number(row + 1);
    // The quantity as its column keeps it: 0.00001 is 0 on both engines.
    const double q = money::quantity(l.shu);
    if (q == 0)
        return {msg::lineQuantityZero(r, l.name()), Field::Lines, msg::kErrorCaption};
    // A line that moves stock needs a quantity above 0.
    if (q < 0)
        return {msg::lineQuantityNegative(r, l.name(), listName(list)), Field::Lines, msg::kErrorCaption};
    return {};
}

Refusal KindBehaviour::unknownName(Field f) const
{
    // Both warehouse fields end in the default case; passing f through keeps the refusal tied to
    // the one that failed.
    switch (f) {
    case Field::Partner: return {msg::kUnknownPartner, f};
    case Field::Store: return {msg::kUnknownStore, f};
    case Field::Handler: return {msg::kUnknownHandler, f};
    default: return {msg::kUnknownWarehouse, f};
    }
}

// A bare constant without placeholders, so withLastPrice has nothing to bind for it.
Sql KindBehaviour::lastPriceValue(DocumentSession&) { return Sql("0"); }

// Wraps the kind's SQL value in a SELECT of its own; a result that is no number reads as 0.
double KindBehaviour::lastPrice(DocumentSession& s, qint64 spid)
{
    return qAbs(s.conn().Scalar(withLastPrice(s, QStringLiteral("SELECT %1")).bind("spid", spid)).toDouble());
}

void KindBehaviour::startLine(DocumentSession&, Line& l, double price)
{
    // Quantity 1: the amount is the price.
    l.shu = QStringLiteral("1");
    // Only the amount is rounded by round2; the price keeps the figure it was given.
    l.jia = numberText(price);
    l.jine = numberText(money::round2(price));
}

double KindBehaviour::payableFromLines(const DocumentSession& s) const { return s.totalAmount(0); }

// Ledger row, draft amount and performance all read the amount through this hook, so a kind that
// overrides it changes those defaults as well.
QString KindBehaviour::journalAmount(const DocumentSession& s) const { return s.head().payable; }
QString KindBehaviour::journalCash(const DocumentSession& s) const { return s.head().paid; }

QList<LedgerRow> KindBehaviour::ledgerRows(const DocumentSession& s) const
{
    if (s.kind().ledgerCode.isEmpty())
        return {};
    // The row is returned even when the amount is 0; only an empty ledger code gives none.
    return {{s.kind().ledgerDirection, s.kind().ledgerCode, money::amount(journalAmount(s))}};
}

double KindBehaviour::draftAmount(const DocumentSession& s) const { return money::amount(journalAmount(s)); }

Performance KindBehaviour::performance(const DocumentSession& s) const
{
    // The quantity is summed from the first list, but the amount comes from the header, so the two
    // need not agree line by line.
    return {s.totalQuantity(0), money::amount(journalAmount(s))};
}

Sql KindBehaviour::printQuery(const DocumentSession& s, const QString& number, const QString& state) const
{
    // Every column of the lines with the product's names; kinds with a print
    // template of their own name its columns.
    const LineTable* t = s.kind().table(0);
    // A kind without a line table gets an empty statement.
    if (!t)
        return Sql();
    const RowFilter rows = documentRows(s.kind(), t->table, number, state, QStringLiteral("a"));
    // Product columns and join come or go together: without spid there is nothing to join on, and
    // the p. columns would name a missing alias.
    const bool products = tableHas(t->table, QStringLiteral("spid"));
    Sql q = rows.where(QStringLiteral("SELECT a.*, %1:memo AS beizhu2 FROM dian.%2 a %3")
                           .arg(products ? QStringLiteral("p.spming AS sp_spming, p.bianma AS sp_bianma, p.danwei AS sp_danwei, ")
                                         : QString(),
                                t->table,
                                products ? QStringLiteral("LEFT JOIN dian.shangpin p ON p.spid=a.spid AND p.userid=a.userid")
                                         : QString()));
    // Key order keeps the printed rows in a fixed sequence.
    q += QStringLiteral(" ORDER BY a.") + t->key;
    return q.bind("memo", s.m_strMemoCopy);
}
}

namespace doc {

Refusal stockHeadRequired(const DocumentSession& s)
{
    const Header& h = s.head();
    // The first empty field wins, so the order of these tests decides which message the user sees.
    if (h.warehouse.isEmpty()) return {msg::kFillStockWarehouse, Field::Warehouse};
    if (h.handler.isEmpty()) return {msg::kFillHandler, Field::Handler};
    if (h.number.isEmpty()) return {msg::kFillNumber, Field::Number};
    return {};
}

bool goodsLeave(const DocumentSession& s) { return s.kind().stock == StockEffect::Out; }

// The row index is the place in the full list, so skipped lines do not shift it: products at 0 and
// 2 give rows 0 and 2. A repeated product gives one need per line.
QList<StockNeed> linesLeaving(const DocumentSession& s, qint64 ckid)
{
    QList<StockNeed> needs;
    const QList<Line>& lines = s.document().lines;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].isProduct())
            needs.append({lines[i].spid, ckid, money::quantity(lines[i].shu), 0, i, lines[i].name()});
    return needs;
}

Sql lastPostedPriceValue(DocumentSession& s, bool averageCost, const QString& before)
{
    QString fallback = averageCost
                           ? QStringLiteral("(SELECT jia FROM dian.kucun WHERE spid=:spid AND userid=:userid)")
                           : QStringLiteral("(SELECT jia FROM dian.qckucun WHERE spid=:spid AND userid=:userid "
                                            "ORDER BY qckcid DESC LIMIT 1)");
    // Placeholders inside `before` are not bound here; the caller has to bind them on the returned
    // value.
    if (!before.isEmpty())
        fallback = QStringLiteral("COALESCE(%1, %2)").arg(before, fallback);
    const LineTable* t = s.kind().table(0);
    if (!t || !s.option(QStringLiteral("自动记忆价格")))
        return Sql(fallback);
    // Tables shared by two kinds tell them apart by lei.
    const bool lei = tableHas(t->table, QStringLiteral("lei"));
    // With `before` the text nests as COALESCE(posted, COALESCE(before, opening or average)). Only
    // NULL falls through: a newest posted price of 0 is taken as it stands. Rows in any state but
    // kPosted are passed over.
    Sql sql(QStringLiteral("COALESCE((SELECT jia FROM dian.%1 WHERE spid=:spid%3 AND guozang=:lp_g AND userid=:userid "
                           "ORDER BY %2 DESC LIMIT 1), %4)")
                .arg(t->table, t->key, lei ? QStringLiteral(" AND lei=:lp_lei") : QString(), fallback));
    // Bound only when the text above carries the placeholder.
    if (lei)
        sql.bind("lp_lei", s.kind().name);
    return sql.bind("lp_g", kPosted);
}

// The value's own placeholders travel with it; the caller still binds those of the surrounding
// text and :spid, as lastPrice does.
Sql withLastPrice(DocumentSession& s, const QString& text)
{
    const Sql value = s.behaviour().lastPriceValue(s);
    Sql sql(text.arg(value.text()));
    // The bound names carry a leading character that bind does not take, so mid(1) drops it.
    for (const auto& [name, v] : value.binds())
        sql.bind(name.mid(1), v);
    return sql;
}

// The name is bound on `sql` itself, so the returned text must be used in that same statement. Of
// several partners with one name, the lowest dwid is taken.
QString partnerIdValue(const DocumentSession& s, Sql& sql)
{
    if (s.head().partner.isEmpty())
        return QStringLiteral("-1");
    sql.bind("lp_partner", s.head().partner);
    return QStringLiteral("(SELECT dwid FROM dian.danwei WHERE danwei=:lp_partner AND userid=:userid ORDER BY dwid LIMIT 1)");
}

Sql productPrintRows(const DocumentSession& s, const QString& table, const QString& number, const QString& state,
                     const QString& head, const QString& more, const QString& joins, const QString& figures)
{
    const QString key = tableKey(table);
    const RowFilter rows = documentRows(s.kind(), table, number, state, QStringLiteral("a"));
    // Tables shared by two kinds name the kind; the posting time is zzshijian where the table keeps one.
    const QString lei = tableHas(table, QStringLiteral("lei")) ? QStringLiteral("a.lei, ") : QString();
    const QString time = tableHas(table, QStringLiteral("zzshijian")) ? QStringLiteral("zzshijian") : QStringLiteral("shijian");
    // One arg call fills all ten markers together, so a percent sign in an inserted text is not
    // expanded again. `head` must not be empty, since a comma follows it, while `more` brings its
    // own comma. Aliases a, c and d are taken, so `joins` must use others. The outer joins keep a
    // line whose product or category row is gone.
    Sql q = rows.where(
        QStringLiteral("SELECT a.%1, a.bianhao, %7%2, "
                       "%10, %9, %3a.ldshijian, %4, "
                       "a.%8, a.beizhu AS beizhu1, :memo AS beizhu2 FROM dian.%5 a "
                       "LEFT JOIN dian.shangpin c ON c.spid=a.spid AND c.userid=a.userid "
                       "LEFT JOIN dian.lei d ON d.leiid=c.leiid AND d.userid=c.userid %6")
            .arg(key, head, more.isEmpty() ? QString() : more + QStringLiteral(", "),
                 printName("yuangong", "ming", "ygid", "ygid2", "ldming"), table, joins, lei, time,
                 figures.isEmpty() ? QStringLiteral("a.shu, a.jia, a.jine") : figures, kProductPrintColumns));
    q += QStringLiteral(" ORDER BY a.") + key;
    return q.bind("memo", s.m_strMemoCopy);
}

// sp_quan alone comes from the category row d, so a query using this list must join both c and d.
const QString kProductPrintColumns = QStringLiteral(
    "c.spming AS sp_spming, c.bianma AS sp_bianma, c.huohao AS sp_huohao, c.guige AS sp_guige, "
    "d.quan AS sp_quan, c.fguige AS sp_fguige, c.danwei AS sp_danwei, c.chandi AS sp_chandi, "
    "c.linshou AS sp_linshou, c.zhekou AS sp_zhekou, c.chengjiao AS sp_chengjiao, "
    "c.huiyuanjia AS sp_huiyuanjia, c.pifajia AS sp_pifajia");

QString partnerPrintColumns(const QString& alias)
{
    // One argument replaces every %1, so the alias is given once for all six columns.
    return QStringLiteral("%1.danwei AS dw_danwei, %1.dizhi AS dw_dizhi, %1.tel AS dw_tel, %1.fax AS dw_fax, "
                          "%1.youbian AS dw_youbian, %1.lianxiren AS dw_lianxiren")
        .arg(alias);
}

// The subquery reads the outer alias a, so the line table must bear that name. The clerk in
// productPrintRows becomes (SELECT ming FROM dian.yuangong WHERE ygid=a.ygid2 AND userid=a.userid)
// AS ldming; with no match the column is NULL and the line still prints.
QString printName(const char* table, const char* name, const char* key, const char* column, const char* as)
{
    return QStringLiteral("(SELECT %2 FROM dian.%1 WHERE %3=a.%4 AND userid=a.userid) AS %5")
        .arg(QLatin1String(table), QLatin1String(name), QLatin1String(key), QLatin1String(column), QLatin1String(as));
}
}
