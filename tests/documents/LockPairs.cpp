/*
 * Builds a table of named writers that post, reverse or settle one document over a given
 * connection, and recomputes the store's totals from the rows those documents left. seed() must
 * run first and to its end: it fills the store, finds the account ids, builds the table and
 * empties the list of kept sales, without a lock around the ids and the table. keepSales() comes
 * next where settlement or void is wanted, then writer() hands out functions that may run in
 * several threads. booksFault() belongs after they have all finished, because it reads its figures
 * in separate queries and a posting in between would look like a difference.
 */
#include "LockPairs.h"
#include "RetailFixture.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Money.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/UnsettledSales.h"
#include "members/Redemption.h"
#include "members/TopUp.h"

#include <QHash>
#include <QMutex>
#include <QSqlRecord>
#include <QtTest>

using namespace docfixture;

namespace lockpairs {
namespace {
// Starting figures shared by seed() and booksFault(): the check adds the documents' movements to
// these same constants, since the opening stock, points and stored value have no document rows of
// their own. kMemberStart serves both points and stored value.
constexpr double kStock = 1000, kMemberStart = 100000;
QMutex g_opening;  // a new document reads the global open request: one till at a time
// Numbers of the kept sales, indexed by the writer's i. Entries are read but not taken out, so
// settlement and void given the same i aim at the same sale.
QStringList g_kept;
QMutex g_keptLock;

// The name is pasted into the SQL text as it is, so it must contain no quote.
qint64 kmid(const char* name)
{
    return qint64(value(QStringLiteral("SELECT kmid FROM dian.kemu WHERE kemu='%1'").arg(QString::fromUtf8(name))));
}
// Set by seed(). The payment and receipt writers read them when they run, not when the table is
// built.
qint64 g_payable = 0, g_repayment = 0;

// A line of `spid`: quantity, then the price where one is given.
bool line(doc::DocumentSession& s, int list, int row, qint64 spid, const char* qty, const char* price)
{
    // The product goes in first because the cells edited next belong to its row. The && chain
    // stops at the first refusal, and a null price leaves whatever setProduct put there.
    return s.setProduct(row, spid, list) && (!price || s.editCell(list, row, QStringLiteral("jia"), QLatin1String(price)))
           && s.editCell(list, row, QStringLiteral("shu"), QLatin1String(qty));
}

// A new document of `kind` on `connection` as its screen opens it, filled by
// `fill` (the handler and the main warehouse set), posted; its number in *number.
bool post(const QString& connection, const QString& kind, const std::function<bool(doc::DocumentSession&)>& fill,
          QString* number = nullptr)
{
    // Declared before the session that is given a reference to it, so it is destroyed after the
    // session.
    const std::unique_ptr<doc::KindBehaviour> behaviour = doc::behaviourFor(kind);
    doc::DocumentSession s(*doc::kindByName(kind), *behaviour, connection);
    {
        // Clearing both strings and opening must be one step, or another thread could change the
        // request between them. The lock ends before filling and posting, so those parts can
        // overlap between connections.
        QMutexLocker lock(&g_opening);
        theApp.m_strOpenMode.clear();
        theApp.m_strOpenBianhao.clear();
        if (!s.open())
            return false;
    }
    // Defaults that `fill` may override, as "transfer back" does with ckid. The employee set here
    // is the one whose performance booksFault() adds up.
    doc::Header& h = s.head();
    h.handlerYgid = h.clerkYgid = ids().employee;
    h.ckid = ids().warehouse;
    h.did = ids().store;
    // On a refusal *number keeps its old value, so callers must look at the result before using
    // it.
    if (!fill(s) || !s.PostDocument())
        return false;
    if (number)
        *number = s.m_strPostingNumber;
    return true;
}

bool partnerLine(doc::DocumentSession& s, qint64 dwid, qint64 spid, const char* price)
{
    s.head().dwid = dwid;
    return line(s, 0, 0, spid, "1", price);
}

// Receipt and return share partner, product, quantity and price and differ in `kind` alone: 1 ×
// 10.37 each.
bool purchase(const QString& c, const QString& kind)
{
    return post(c, kind, [](doc::DocumentSession& s) { return partnerLine(s, ids().supplier, ids().product, "10.37"); });
}

// A sale to the customer of one 可乐, or of both products with the second first.
bool sale(const QString& c, QString* number = nullptr, bool both = false)
{
    return post(c, QStringLiteral("销售单"), [both](doc::DocumentSession& s) {
        if (!both)
            return partnerLine(s, ids().customer, ids().product, "15.55");
        s.head().dwid = ids().customer;
        // Two lines, 1 × 20 and 2 × 15.55, 51.10 together. The row order matters here: it takes
        // the products in the opposite order to their listing in ids().
        return line(s, 0, 0, ids().product2, "1", "20") && line(s, 0, 1, ids().product, "2", "15.55");
    }, number);
}

// `number` must stay a reference. Callers pass the posting call and the string it fills in one
// argument list, whose evaluation order is not fixed; a copy could be taken while the string is
// still empty. With `posted` false nothing is reversed.
bool reversed(const QString& c, const QString& kind, bool posted, const QString& number)
{
    return posted && doc::reversal::reverse(number, kind, c) == doc::reversal::Outcome::Reversed;
}

// A counter sale of one `spid` to M001, in cash or wholly from the card.
bool counterSale(const QString& connection, qint64 spid, bool card, QString* number = nullptr)
{
    retail::Counter c(connection);
    {
        // The same lock as in post(), so counter sales and ordinary documents never open at the
        // same moment.
        QMutexLocker lock(&g_opening);
        if (!retailfixture::openSale(c))
            return false;
    }
    c.head().member = QStringLiteral("M001");
    if (!c.addProduct(spid))
        return false;
    // Must follow addProduct(), since the card is charged the whole of received(), which depends
    // on the lines. The text is turned into a number by money::amount.
    if (card)
        c.setCardPayment(retailfixture::ids().memberM, QStringLiteral("M001"), money::amount(c.received()));
    if (!c.checkout())
        return false;
    if (number)
        *number = c.session().m_strPostingNumber;
    return true;
}

bool topUp(const QString& connection, QString* serial = nullptr)
{
    CAdoConn conn(connection);
    topup::Request r;
    r.hyid = retailfixture::ids().memberM;
    // Paid and credited are equal, so a top-up adds exactly 50.5 to the stored value.
    r.cash = r.credited = 50.5;
    const topup::Result res = topup::post(conn, r);
    // Written whatever the outcome, so the serial means something only when the function returns
    // true.
    if (serial)
        *serial = res.serial;
    return res.outcome == topup::Outcome::Posted;
}

// An i past the end yields false, and the writer then reports that nothing was posted without
// touching a sale. i must not be negative.
bool keptSale(int i, QString* number)
{
    QMutexLocker lock(&g_keptLock);
    if (i >= g_kept.size())
        return false;
    *number = g_kept[i];
    return true;
}

QHash<QString, Writer> makeWriters()
{
    // Captured by value because the lambdas outlive this function. The ids are therefore fixed
    // when the table is built, which is why seed() builds it after the store exists.
    const qint64 p = ids().product, p2 = ids().product2;
    QHash<QString, Writer> w;
    w["purchase receipt"] = [](const QString& c, int) { return purchase(c, QStringLiteral("进货单")); };
    w["purchase return"] = [](const QString& c, int) { return purchase(c, QStringLiteral("退货单")); };
    w["sale"] = [](const QString& c, int) { return sale(c); };
    w["sale of both"] = [](const QString& c, int) { return sale(c, nullptr, true); };
    w["sale reversed"] = [](const QString& c, int) {
        QString n;
        return reversed(c, QStringLiteral("销售单"), sale(c, &n), n);
    };
    w["sales return"] = [](const QString& c, int) {
        return post(c, QStringLiteral("销售退货单"), [](doc::DocumentSession& s) { return partnerLine(s, ids().customer, ids().product, "15.55"); });
    };
    // The goods sit in two lists, each at its row 0: one of the second product at 6 and one of the
    // first at 20. Both warehouses of the header are the main one, so the exchange touches two
    // products in a single warehouse.
    w["sales exchange"] = [p, p2](const QString& c, int) {
        return post(c, QStringLiteral("销售换货单"), [p, p2](doc::DocumentSession& s) {
            s.head().dwid = ids().customer;
            s.head().ckid2 = ids().warehouse;
            return line(s, 0, 0, p2, "1", "6") && line(s, 1, 0, p, "1", "20");
        });
    };
    w["transfer"] = [p](const QString& c, int) {
        return post(c, QStringLiteral("调拨单"), [p](doc::DocumentSession& s) {
            s.head().ckid2 = ids().warehouse2;
            return line(s, 0, 0, p, "1", nullptr);
        });
    };
    // Overrides the source warehouse that post() set, so it moves the same product between the
    // same two warehouses as "transfer", in the opposite direction.
    w["transfer back"] = [p](const QString& c, int) {
        return post(c, QStringLiteral("调拨单"), [p](doc::DocumentSession& s) {
            s.head().ckid = ids().warehouse2;
            s.head().ckid2 = ids().warehouse;
            return line(s, 0, 0, p, "1", nullptr);
        });
    };
    w["loss report"] = [p](const QString& c, int) {
        return post(c, QStringLiteral("报损单"), [p](doc::DocumentSession& s) { return line(s, 0, 0, p, "1", "5"); });
    };
    // The typed quantity cycles through 900, 901 and 902 with i (i = 4 gives 901), so two
    // consecutive documents never carry the same figure. The warehouse is also named by text here,
    // besides the id post() sets.
    w["stocktaking"] = [p](const QString& c, int i) {
        return post(c, QStringLiteral("盘点单"), [p, i](doc::DocumentSession& s) {
            s.head().warehouse = QStringLiteral("总仓");
            return s.setProduct(0, p) && s.editCell(0, 0, QStringLiteral("shu"), QString::number(900 + i % 3));
        });
    };
    w["payment"] = [](const QString& c, int) {
        return post(c, QStringLiteral("付款单"), [](doc::DocumentSession& s) {
            s.head().dwid = ids().supplier;
            return s.setAccount(0, g_payable) && s.editCell(0, 0, QStringLiteral("jine"), QStringLiteral("12.34"));
        });
    };
    // Uses the supplier, as the payment does, so both writers work on the balances of the same
    // partner.
    w["receipt"] = [](const QString& c, int) {
        return post(c, QStringLiteral("收款单"), [](doc::DocumentSession& s) {
            s.head().dwid = ids().supplier;
            return s.setAccount(0, g_repayment) && s.editCell(0, 0, QStringLiteral("jine"), QStringLiteral("8.21"));
        });
    };
    w["counter sale"] = [p2](const QString& c, int) { return counterSale(c, p2, false); };
    w["counter sale reversed"] = [p](const QString& c, int) {
        QString n;
        return reversed(c, QStringLiteral("零售单"), counterSale(c, p, false, &n), n);
    };
    w["card payment"] = [p2](const QString& c, int) { return counterSale(c, p2, true); };
    w["top-up"] = [](const QString& c, int) { return topUp(c); };
    w["top-up reversed"] = [](const QString& c, int) {
        QString n;
        return reversed(c, topup::kKind, topUp(c, &n), n);
    };
    w["points redemption"] = [](const QString& c, int) {
        CAdoConn conn(c);
        // Filled by position, so moving or inserting a member in Exchange changes where these
        // values land.
        redemption::Exchange e{retailfixture::ids().memberM, QStringLiteral("毛巾"), 3, QString(), ids().employee};
        QString error;
        return redemption::redeem(conn, e, nullptr, &error) == redemption::Outcome::Done;
    };
    w["settlement"] = [](const QString& c, int i) {
        QString n, error;
        return keptSale(i, &n) && unsettled::settleSale(n, &error, c) == unsettled::Outcome::Done;
    };
    w["void"] = [](const QString& c, int i) {
        QString n, error;
        return keptSale(i, &n) && unsettled::voidSale(n, &error, c) == unsettled::Outcome::Done;
    };
    return w;
}
// Read without a lock: concurrent lookups are fine as long as seed() is not replacing the table.
QHash<QString, Writer> g_writers;

// Each figure with its expected value, as "figure: got/expected" where they differ.
QString mismatch(const QString& what, const QString& got, const QString& expected)
{
    const double a = value(got), b = value(expected);
    // The tolerance absorbs rounding in sums of doubles yet stays below a cent: 15.55 against
    // 15.54 is reported. Equal figures give an empty string, which booksFault() filters out.
    return qAbs(a - b) > 0.001 ? QStringLiteral("%1: %2, expected %3").arg(what).arg(a).arg(b) : QString();
}
}

// QVERIFY leaves the function at the first failure, so a failed step means the later ones,
// including the writer table, did not happen.
void seed()
{
    retailfixture::seedCounter(true);
    for (const qint64 spid : {ids().product, ids().product2}) {
        // Drops the 10 of 可乐 the counter's seed put in, so that both products start from the same
        // figures.
        for (const char* t : {"kucun", "ckkucun"})
            QVERIFY(exec(QStringLiteral("DELETE FROM dian.%1 WHERE spid=%2").arg(QLatin1String(t)).arg(spid)));
        putStock(spid, ids().warehouse, kStock, 12);
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, %3, 12, %4)")
                         .arg(spid).arg(ids().warehouse2).arg(kStock).arg(kStock * 12)));
        // The product's total row must cover both warehouses: 2 × 1000 pieces, worth 24000 at 12.
        QVERIFY(exec(QStringLiteral("UPDATE dian.kucun SET kucun=%2, zonge=%3 WHERE spid=%1").arg(spid).arg(2 * kStock).arg(2 * kStock * 12)));
    }
    retailfixture::setPrices(ids().product2, 20, 18, 100, 20);
    QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=%2, jifen=%2 WHERE hyid=%1").arg(retailfixture::ids().memberM).arg(kMemberStart)));
    QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                 "(1, '支出', 'ZK-1', 'K1', '', '应付', 0), (1, '收入', 'SK-BACK', 'R还', '', '还款', 0)"));
    // Looked up by the names inserted just above, so the two places must agree.
    g_payable = kmid("K1");
    g_repayment = kmid("R还");
    g_writers = makeWriters();
    QMutexLocker lock(&g_keptLock);
    g_kept.clear();
}

// Calling the null function throws std::bad_function_call, so test the result first.
Writer writer(const QString& name) { return g_writers.value(name); }

bool keepSales(int count)
{
    // The switch is off only while these sales are made, and must be on again before the counter
    // writers run, which are meant to post directly.
    retailfixture::setOption(QStringLiteral("直接结存过账"), false);
    QStringList kept;
    for (int i = 0; i < count; ++i)
        kept << retailfixture::sell(QStringLiteral("M001"), QStringLiteral("1"));
    retailfixture::setOption(QStringLiteral("直接结存过账"), true);
    QMutexLocker lock(&g_keptLock);
    // Stored even when a sale was refused. sell() returns an empty number then, and the result
    // below turns false; a count of 0 gives true.
    g_kept = kept;
    return !kept.contains(QString());
}

// Gathers the differences of all figures rather than stopping at one, joined with "; ".
QString booksFault()
{
    QStringList faults;
    // Stock: every warehouse row is where its valid movements took it.
    for (const qint64 spid : {ids().product, ids().product2})
        for (const qint64 ckid : {ids().warehouse, ids().warehouse2})
            faults << mismatch(QStringLiteral("stock %1/%2").arg(spid).arg(ckid),
                               QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE spid=%1 AND ckid=%2").arg(spid).arg(ckid),
                               QStringLiteral("SELECT %3 + coalesce(sum(ruku - chuku), 0) FROM dian.spmingxi "
                                              "WHERE spid=%1 AND ckid=%2 AND hong=0").arg(spid).arg(ckid).arg(kStock));
    // Sales statistics: quantity and amount against their detail rows.
    for (const qint64 spid : {ids().product, ids().product2}) {
        const QString detail = QStringLiteral("FROM dian.spxsmingxi WHERE spid=%1 AND hong=0").arg(spid);
        faults << mismatch(QStringLiteral("sold %1").arg(spid), QStringLiteral("SELECT coalesce(sum(shu), 0) FROM dian.spxs WHERE spid=%1").arg(spid),
                           QStringLiteral("SELECT coalesce(sum(xiaoshou - tuihuo), 0) ") + detail)
               << mismatch(QStringLiteral("sales amount %1").arg(spid), QStringLiteral("SELECT coalesce(sum(jine), 0) FROM dian.spxs WHERE spid=%1").arg(spid),
                           QStringLiteral("SELECT coalesce(sum(spxsjine), 0) ") + detail);
    }
    // Partners and the handler: what the valid journal rows of each kind added.
    QHash<QString, QStringList> partnerSums;
    QStringList performance;
    // Builds the expected balance as SQL, one signed term per kind, grouped by the danwei column
    // it changes. If one kind adds to a column at sign 1 and another at -1, journal sums of 31.10
    // and 15.55 leave 15.55. Kinds with sign 0 contribute no term.
    for (const doc::DocKind& k : doc::allKinds()) {
        const QString rows = QStringLiteral("FROM dian.liushui l WHERE l.lei='%1' AND l.hong=0").arg(k.name);
        if (k.partnerSign != 0) {
            partnerSums[k.partnerBooked] << QStringLiteral("%1 * (SELECT coalesce(sum(l.jine), 0) %2 AND l.dwid=d.dwid)").arg(k.partnerSign).arg(rows);
            partnerSums[k.partnerPaid] << QStringLiteral("%1 * (SELECT coalesce(sum(l.jine2), 0) %2 AND l.dwid=d.dwid)").arg(k.partnerSign).arg(rows);
        }
        if (k.performanceSign != 0)
            performance << QStringLiteral("%1 * (SELECT coalesce(sum(l.jine), 0) %2 AND l.ygid1=%3)").arg(k.performanceSign).arg(rows).arg(ids().employee);
    }
    // The inner queries refer to d.dwid, so the outer table needs the alias d. No opening balance
    // is added: partners, like the performance below, must start at zero.
    for (auto it = partnerSums.cbegin(); it != partnerSums.cend(); ++it)
        for (const qint64 dwid : {ids().supplier, ids().customer})
            faults << mismatch(QStringLiteral("partner %1 %2").arg(dwid).arg(it.key()),
                               QStringLiteral("SELECT %1 FROM dian.danwei WHERE dwid=%2").arg(it.key()).arg(dwid),
                               QStringLiteral("SELECT %1 FROM dian.danwei d WHERE d.dwid=%2").arg(it.value().join(QStringLiteral(" + "))).arg(dwid));
    faults << mismatch(QStringLiteral("performance"), QStringLiteral("SELECT jine FROM dian.ygyeji WHERE ygid=%1").arg(ids().employee),
                       QStringLiteral("SELECT ") + performance.join(QStringLiteral(" + ")));
    // The member: the points of its valid and kept counter documents, less
    // the redeemed; the stored value topped up, less what cards paid.
    const qint64 m = retailfixture::ids().memberM;
    // max() per document number counts a document's points once however many rows carry them: two
    // rows showing 3 give 3, not 6. For the stored value, one top-up of 50.5 and a card payment of
    // 18 must leave 100000 + 50.5 - 18 = 100032.5.
    faults << mismatch(QStringLiteral("member points"), QStringLiteral("SELECT jifen FROM dian.hy WHERE hyid=%1").arg(m),
                       QStringLiteral("SELECT %2 + (SELECT coalesce(sum(j), 0) FROM (SELECT max(jifen) AS j FROM dian.djlinshou "
                                      "WHERE hyid=%1 AND guozang IN ('过', '结') GROUP BY bianhao) x) "
                                      "- (SELECT coalesce(sum(jifen2), 0) FROM dian.hyjifencl WHERE hyid=%1)").arg(m).arg(kMemberStart))
           << mismatch(QStringLiteral("member stored value"), QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(m),
                       QStringLiteral("SELECT %2 + (SELECT coalesce(sum(jine1), 0) FROM dian.hyczmx WHERE hyid=%1 AND lei='充值' AND hong=0) "
                                      "- (SELECT coalesce(sum(jine2), 0) FROM dian.hyczmx WHERE hyid=%1 AND lei='消费' AND hong IN (0, 2))")
                           .arg(m).arg(kMemberStart));
    // Matching figures left empty strings; joined, they would make a row of separators and the
    // result would not be empty.
    faults.removeAll(QString());
    return faults.join(QStringLiteral("; "));
}
}
