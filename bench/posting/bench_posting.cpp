// Posting speed: 10-line purchase receipts through the posting engine
// (DocumentSession::PostDocument, one transaction each) and through the whole
// confirm of the screen (checks, question, reset), against the same rows
// written in one transaction per document by plain prepared statements (one
// statement per row) and by a set-based script (one statement per table); 10-
// line sales documents (stock out at the average cost and the sales
// statistics of every line) through the engine against plain prepared
// statements of the same rows; 10-line stock transfers through the engine
// against plain prepared statements of the same rows; a stocktaking of
// --count-lines lines (default 5,000) through the engine against plain
// prepared statements of the same rows in one transaction; 3-line payments
// to a partner (one ledger row per line, journal, partner balance) through
// the engine against plain prepared statements of the same rows; 5-line
// counter sales through the counter's checkout, and the settlement of
// --settle (default 1,000) kept 3-line counter sales, each against plain
// prepared statements of the same rows. The sale, the transfer and the
// payment are also confirmed through their screens (names typed, lines
// entered, 确定), as the receipt is. Also 4 connections at once (four
// tills on one store), each posting its own products, and four tills of four
// stores (store accounts on the same database) posting at once, each a
// process of its own (`--till`, below). Every comparison runs in rounds, the
// writers taking turns in each. `--only limits` is one round of bench/limits.sh: each
// kind through the engine and through its screen on 1 and on 4 connections, printed
// for the runner to set beside the plain SQL of bench/limits/. `--only fresh` posts
// into a store just made (freshStore below) and prints the rate of each 100;
// `--only history` posts receipts on a store two years old and on one a
// week old in turn (oldAndYoung below); `--only returns` gives counter sales
// back on a store with few counter-sale lines and on one with a hundred
// times as many (returnsSmallAndLarge below).
//   bench_posting --engine sqlite|postgres [--products N] [--history N] [--movements N] [--posts N]
//                 [--count-lines N] [--settle N] [--only count,receipts,transfers,payments,counter,settle,parallel,stores,limits]
//                 [--only fresh [--fresh-docs N] [--fresh-db NAME]]
//                 [--only history [--products N] [--history N] [--movements N] [--posts N] [--lines N] [--rounds N]
//                                 [--store-only] [--store week|years]]
//                 [--only returns [--products N] [--sale-lines N] [--posts N] [--rounds N]]
//                 [--round N] [--kinds receipt,sale,counter,payment] [--connections 1,4] [--writers engine,screen]
//   (--connections and --writers narrow a limits round, for profiling one writer on its own)
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "TurnFigures.h"
#include "app/Prompt.h"
#include "app/Shezhi.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "documents/SalesStats.h"
#include "documents/StockMonths.h"
#include "documents/kinds/PartnerPayment.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/kinds/SalesDocument.h"
#include "documents/kinds/StockTransfer.h"
#include "documents/kinds/Stocktaking.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/UnsettledSales.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QHash>
#include <QProcess>
#include <QSemaphore>
#include <QSqlDriver>
#include <QSet>
#include <QThread>
#include <atomic>
#include <ctime>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {
constexpr int kLines = 10;

struct Line {
    qint64 spid;
    double qty, price;
};
struct Ids {
    qint64 supplier = 0, warehouse = 0, employee = 0;
    qint64 customer = 0, store = 0;  // of the sales
    qint64 warehouse2 = 0;           // receiving the transfers
};
const QString kCash = QStringLiteral("现金付款");
const QString kDiscount = QStringLiteral("90");
const QString kStoreName = QStringLiteral("总店");

// Quiet answers: no printing, messages kept for the report; a counter
// sale of more than the warehouse holds goes on, as the cashier may let it.
struct Quiet final : Prompter {
    QString last;
    void message(const QString& t, const QString&) override { last = t; }
    Answer ask(const QString& t, const QString&, bool) override
    {
        return t.contains(QStringLiteral("库存不足")) ? Yes : No;
    }
};

QList<QList<Line>> makeDocuments(int n, qint64 spid0, qint64 products, quint32 seed, int count = kLines)
{
    QRandomGenerator rnd(seed);
    QList<QList<Line>> docs;
    for (int d = 0; d < n; ++d) {
        QList<Line> lines;
        for (int j = 0; j < count; ++j)
            lines << Line{spid0 + qint64(rnd.bounded(quint32(products))), double(1 + rnd.bounded(20)),
                          money::round2(1 + rnd.bounded(5000) / 100.0)};
        // In product order, as the engine locks them, so that the plain
        // writers on several connections cannot deadlock either.
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.spid < b.spid; });
        docs << lines;
    }
    return docs;
}

void fill(doc::DocumentSession& s, const Ids& ids, const QList<Line>& lines)
{
    const bool sale = s.behaviour().hasStore();
    doc::Document& d = s.document();
    d.lines.clear();
    for (const Line& l : lines) {
        doc::Line x;
        x.spid = l.spid;
        x.shu = money::fmt(l.qty);
        x.jia = money::fmt(l.price);
        x.jine = money::fmt(money::round2(l.qty * l.price));
        if (sale) {
            x.zhekou = kDiscount;
            // Sold into negative stock where the generated store has too little, as the user allowed.
            s.allowedShortages().insert(QStringLiteral("%1/%2").arg(l.spid).arg(ids.warehouse));
        }
        d.lines << x;
    }
    doc::Header& h = s.head();
    h.dwid = sale ? ids.customer : ids.supplier;
    h.did = sale ? ids.store : 0;
    h.payMethod = kCash;
    h.ckid = ids.warehouse;
    h.handlerYgid = h.clerkYgid = ids.employee;
    h.date = s.m_serverDate;
    s.m_strMode = doc::kModeNew;
    s.MakeDocNumber();  // the number the screen shows for a new document
}

// The engine: one session, one PostDocument per document; `warmed`, when
// given, is called after the first one.
bool postAll(const Ids& ids, const QList<QList<Line>>& docs, const QString& connection = QString(),
             const std::function<void()>& warmed = {})
{
    doc::PurchaseReceipt behaviour;
    doc::DocumentSession s(doc::purchaseReceipt(), behaviour, connection);
    s.m_serverDate = QDate::currentDate();
    for (const QList<Line>& lines : docs) {
        fill(s, ids, lines);
        if (!s.PostDocument())
            return false;
        if (warmed && &lines == &docs.first())
            warmed();
    }
    return true;
}

// The engine on sales documents.
bool postSales(const Ids& ids, const QList<QList<Line>>& docs)
{
    doc::SalesDocument behaviour;
    doc::DocumentSession s(*doc::kindByName(QStringLiteral("销售单")), behaviour);
    s.m_serverDate = QDate::currentDate();
    for (const QList<Line>& lines : docs) {
        fill(s, ids, lines);
        if (!s.PostDocument())
            return false;
    }
    return true;
}

// Transfers of the lines' quantities from the first warehouse to the second.
bool transferAll(const Ids& ids, const QList<QList<Line>>& docs)
{
    doc::DocumentSession s(doc::stockTransfer(), doc::stockTransferBehaviour());
    s.m_serverDate = QDate::currentDate();
    for (const QList<Line>& lines : docs) {
        fill(s, ids, lines);
        s.head().ckid2 = ids.warehouse2;
        if (!s.PostDocument())
            return false;
    }
    return true;
}

// One stocktaking of warehouse `ids.warehouse` whose lines count their products.
bool countAll(const Ids& ids, const QList<Line>& counts)
{
    doc::DocumentSession s(doc::stocktaking(), doc::stocktakingBehaviour());
    s.m_serverDate = QDate::currentDate();
    fill(s, ids, counts);
    s.head().dwid = 0;
    return s.PostDocument();
}

// Payments of three expense accounts: the amounts of a document's lines.
const QStringList kPaymentAccounts{QStringLiteral("BZ-1"), QStringLiteral("BZ-2"), QStringLiteral("BZ-3")};
QList<QList<double>> makePayments(int n, quint32 seed)
{
    QRandomGenerator rnd(seed);
    QList<QList<double>> docs;
    for (int d = 0; d < n; ++d)
        docs << QList<double>{money::round2(1 + rnd.bounded(50000) / 100.0), money::round2(1 + rnd.bounded(50000) / 100.0),
                              money::round2(1 + rnd.bounded(50000) / 100.0)};
    return docs;
}

void fillPayment(doc::DocumentSession& s, const Ids& ids, const QList<double>& amounts)
{
    doc::Document& d = s.document();
    d.lines.clear();
    for (int i = 0; i < amounts.size(); ++i) {
        doc::Line x;
        x.account = kPaymentAccounts[i];
        x.extra.insert(QStringLiteral("shuxing"), QStringLiteral("应付"));
        x.jine = money::fmt(amounts[i]);
        d.lines << x;
    }
    doc::Header& h = s.head();
    h.dwid = ids.supplier;
    h.handlerYgid = h.clerkYgid = ids.employee;
    h.date = s.m_serverDate;
    s.m_strMode = doc::kModeNew;
    s.MakeDocNumber();
}

bool payAll(const Ids& ids, const QList<QList<double>>& docs)
{
    doc::DocumentSession s(doc::partnerPayment(), doc::partnerPaymentBehaviour());
    s.m_serverDate = QDate::currentDate();
    for (const QList<double>& amounts : docs) {
        fillPayment(s, ids, amounts);
        if (!s.PostDocument())
            return false;
    }
    return true;
}

// 直接结存过账 of the account: on, the counter posts each sale; off, it keeps them unsettled.
bool setDirectPost(bool on)
{
    CAdoConn conn;
    Shezhi settings(conn);
    QString error;
    if (settings.value(QStringLiteral("lingshou"), retail::msg::kDirectPost, -1) < 0
        && conn.Insert(QStringLiteral("dian.shezhi"), {{"userid", 0}, {"lei", QStringLiteral("lingshou")},
                                                       {"ming", retail::msg::kDirectPost}, {"canshu", 0}}, QStringLiteral("sid")) == 0)
        error = conn.lastError();
    if (error.isEmpty() && settings.set(QStringLiteral("lingshou"), retail::msg::kDirectPost, on, &error))
        return true;
    std::fprintf(stderr, "直接结存过账: %s\n", qPrintable(error));
    return false;
}

// Counter sales to walk-in customers as the till sells them (retail::Counter):
// each product added at its own price, its quantity typed, F3 (every check,
// the posting or keeping, the receipt question answered "no", the form
// cleared). The numbers of the sales go to `numbers`.
bool sellAll(const QList<QList<Line>>& sales, QStringList* numbers = nullptr)
{
    retail::Counter c;
    if (!c.open())
        return false;
    for (const QList<Line>& lines : sales) {
        doc::Header& h = c.head();
        h.warehouse = storegen::warehouseName(0);
        h.store = kStoreName;
        h.handler = storegen::employeeName(1);
        for (int j = 0; j < lines.size(); ++j)
            if (!c.addProduct(lines[j].spid) || !c.editCell(j, QStringLiteral("shu"), money::fmt(lines[j].qty)))
                return false;
        if (!c.checkout())
            return false;
        if (numbers)
            *numbers << c.session().m_strPostingNumber;
    }
    return true;
}

// A screen's whole confirm, document after document, on one session of
// `kind`: `enter` types the head's names and the lines as a person does (the
// products placed one at a time while typing, long before 确定), then
// OnConfirm (every check, the posting, the print question answered "no",
// the reset). `confirmOnly`, when given, receives the seconds of the
// confirms alone.
template <class D>
using Entry = bool (*)(doc::DocumentSession&, const D&);
template <class D>
bool confirmAll(const QString& kind, const QList<D>& docs, Entry<D> enter, double* confirmOnly = nullptr)
{
    const std::unique_ptr<doc::KindBehaviour> behaviour = doc::behaviourFor(kind);
    doc::DocumentSession s(*doc::kindByName(kind), *behaviour);
    theApp.m_strOpenMode.clear();
    s.open();
    for (const D& d : docs) {
        if (!enter(s, d))
            return false;
        QElapsedTimer t;
        t.start();
        if (!s.OnConfirm())
            return false;
        if (confirmOnly)
            *confirmOnly += t.nsecsElapsed() / 1e9;
    }
    return true;
}

// Each line's product placed, its quantity and price typed.
bool placeProducts(doc::DocumentSession& s, const QList<Line>& lines)
{
    for (int j = 0; j < lines.size(); ++j) {
        if (!s.setProduct(j, lines[j].spid))
            return false;
        s.setQuantity(j, money::fmt(lines[j].qty));
        s.setPrice(j, money::fmt(lines[j].price));
    }
    return true;
}

bool enterReceipt(doc::DocumentSession& s, const QList<Line>& lines)
{
    s.head().partner = storegen::supplierName(1);
    s.head().warehouse = storegen::warehouseName(0);
    s.head().handler = storegen::employeeName(1);
    return placeProducts(s, lines);
}

// Sold out of the first warehouse; a line the warehouse holds too little
// of is let go at the question, as postSales allows it.
bool enterSale(doc::DocumentSession& s, const QList<Line>& lines)
{
    s.head().partner = storegen::customerName(1);
    s.head().store = kStoreName;
    s.head().warehouse = storegen::warehouseName(0);
    s.head().handler = storegen::employeeName(1);
    s.head().payMethod = kCash;
    return placeProducts(s, lines);
}

bool enterTransfer(doc::DocumentSession& s, const QList<Line>& lines)
{
    s.head().warehouse = storegen::warehouseName(0);
    s.head().warehouse2 = storegen::warehouseName(1);
    s.head().handler = storegen::employeeName(1);
    return placeProducts(s, lines);
}

// One line an expense account typed by its code, its amount typed.
bool enterPayment(doc::DocumentSession& s, const QList<double>& amounts)
{
    s.head().partner = storegen::supplierName(1);
    s.head().handler = storegen::employeeName(1);
    for (int i = 0; i < amounts.size(); ++i)
        if (!s.setAccountByText(i, kPaymentAccounts[i]) || !s.editCell(0, i, QStringLiteral("jine"), money::fmt(amounts[i])))
            return false;
    return true;
}

// A baseline writer: prepared statements with positional values on one connection.
class Script {
protected:
    explicit Script(const QString& connection)
        : db(Database::connection(connection)),
          now(db.driverName() == QLatin1String("QPSQL") ? "now()" : "datetime('now','localtime')")
    {
        // The statements every document writes alike.
        counter = prep("UPDATE dian.bianhao SET bianhao=bianhao+1 WHERE lei=? AND userid=? RETURNING bianhao");
        ledger = prep("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, beizhu) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 0, '')");
        log = prep("INSERT INTO yonghu.rizhi (yhid, lid, ygid, shijian, neirong, wenjian) VALUES (?, 2, ?, " + now + ", ?, '')");
        // The months the posting keeps beside its rows: a movement in its
        // warehouse's and in all warehouses' (ckid 0) month, a booking in
        // its direction's and code's month and day; one insert-or-add a row.
        stockMonth = prep("INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET "
                          "ruku=ROUND(s.ruku+excluded.ruku, 4), chuku=ROUND(s.chuku+excluded.chuku, 4), "
                          "rujine=ROUND(s.rujine+excluded.rujine, 2), chujine=ROUND(s.chujine+excluded.chujine, 2), "
                          "shoumxid=CASE WHEN excluded.shoumxid<s.shoumxid THEN excluded.shoumxid ELSE s.shoumxid END, "
                          "momxid=CASE WHEN excluded.momxid>s.momxid THEN excluded.momxid ELSE s.momxid END");
        bookMonth = prep("INSERT INTO dian.mingxiyue AS s (userid, shouzhi, km_bianhao, yue, jine, shu) VALUES (?, ?, ?, ?, ?, 1) "
                         "ON CONFLICT (userid, km_bianhao, shouzhi, yue) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), "
                         "shu=s.shu+1");
        bookDay = prep("INSERT INTO dian.mingxiri AS s (userid, shouzhi, km_bianhao, ri, jine, shu) VALUES (?, ?, ?, ?, ?, 1) "
                       "ON CONFLICT (userid, km_bianhao, shouzhi, ri) DO UPDATE SET jine=ROUND(s.jine+excluded.jine, 2), "
                       "shu=s.shu+1");
    }
    QSqlDatabase db;
    QString now;
    std::unique_ptr<QSqlQuery> counter, ledger, log, stockMonth, bookMonth, bookDay;
    static int monthOf(const QDate& d) { return d.year() * 100 + d.month(); }
    // Runs a movement insert that returns its key, and adds the row to its
    // months: `value` in (above 0) or out.
    bool moved(const std::unique_ptr<QSqlQuery>& insert, const QVariantList& values, qint64 spid, qint64 ckid, double in,
               double out, double value, const QDate& at = QDate::currentDate())
    {
        const bool ok = run(insert, values) && insert->next();
        const qint64 spmxid = ok ? insert->value(0).toLongLong() : 0;
        insert->finish();
        const qint64 user = theApp.m_strUserId.toLongLong();
        for (const qint64 c : {ckid, qint64(0)})
            if (!ok || !run(stockMonth, {user, spid, c, monthOf(at), in, out, qMax(0.0, value), qMax(0.0, -value), spmxid, spmxid}))
                return false;
        return true;
    }
    // Runs the ledger insert `insert` of `amount` and adds it to its month and day.
    bool booked(const std::unique_ptr<QSqlQuery>& insert, const QVariantList& values, const QString& direction, const QString& code,
                double amount, const QDate& at = QDate::currentDate())
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        return run(insert, values) && run(bookMonth, {user, direction, code, monthOf(at), amount})
               && run(bookDay, {user, direction, code, monthOf(at) * 100 + at.day(), amount});
    }
    // Opens the document's transaction and takes its number from the counter.
    QString begin(const QString& kind, const QString& prefix, bool* ok)
    {
        db.transaction();
        *ok = run(counter, {kind, theApp.m_strUserId.toLongLong()}) && counter->next();
        const QString number = prefix + QString::number(*ok ? counter->value(0).toLongLong() : 0);
        counter->finish();  // a statement still reading rows would hold the commit back
        return number;
    }
    // Commits, or rolls back what failed.
    bool end(bool ok)
    {
        if (!ok) {
            db.rollback();
            return false;
        }
        return db.commit();
    }
    std::unique_ptr<QSqlQuery> prep(const QString& text)
    {
        auto q = std::make_unique<QSqlQuery>(db);
        if (!q->prepare(text))
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(text), qPrintable(q->lastError().text()));
        return q;
    }
    bool run(const std::unique_ptr<QSqlQuery>& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
        if (q->exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(q->lastError().text()));
        return false;
    }
};

// The same rows with plain prepared statements, one transaction per document.
class Plain : public Script {
public:
    explicit Plain(const QString& connection) : Script(connection)
    {
        line = prep("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, "
                    "ldshijian, ygid2, ygid3, beizhu, guozang) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
        product = prep("UPDATE dian.kucun SET kucun=kucun+?, zonge=zonge+?, jia=? WHERE spid=? AND userid=?");
        warehouse = prep("UPDATE dian.ckkucun SET kucun=kucun+?, zonge=zonge+?, jia=? WHERE spid=? AND ckid=? AND userid=?");
        movement = prep("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, "
                        "bdjine, beizhu, hong) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, '', 0) RETURNING spmxid");
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '', 0) RETURNING lsid");
        partner = prep("UPDATE dian.danwei SET yfu=yfu+?, yfud=yfud+? WHERE dwid=? AND userid=?");
    }
    bool post(const Ids& ids, const QList<Line>& lines, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const QString kind = doc::purchaseReceipt().name;
        bool ok = false;
        const QString number = begin(kind, prefix, &ok);
        double total = 0;
        for (const Line& l : lines) {
            const double amount = money::round2(l.qty * l.price);
            total += amount;
            ok = ok && run(line, {user, number, kind, ids.supplier, ids.employee, ids.warehouse, l.spid, l.qty, l.price, amount, 0, 0,
                                  QDate::currentDate().toString(Qt::ISODate), ids.employee, doc::kPosted})
                 && run(product, {l.qty, amount, l.price, l.spid, user})
                 && run(warehouse, {l.qty, amount, l.price, l.spid, ids.warehouse, user})
                 && moved(movement, {user, number, l.spid, kind, ids.warehouse, l.qty, l.price, amount, amount}, l.spid, ids.warehouse,
                          l.qty, 0, amount);
        }
        ok = ok && run(journal, {user, number, ids.supplier, kind, ids.employee, ids.employee, total, total}) && journal->next();
        journal->finish();
        ok = ok && booked(ledger, {user, QStringLiteral("支出"), number, kind, QStringLiteral("Z003"), ids.employee, total},
                          QStringLiteral("支出"), QStringLiteral("Z003"), total)
             && run(log, {user, ids.employee, kind}) && run(partner, {total, total, ids.supplier, user});
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> line, product, warehouse, movement, journal, partner;
};

// What a sold line writes with plain prepared statements: product and
// warehouse stock out at their average (not read), movement, detail, cost
// lookup and cost row, the two totals and the year row by one insert-or-add
// each (11 statements a line), at a given time; and the sale's journal,
// ledger, log and performance.
class SaleRows : public Script {
protected:
    explicit SaleRows(const QString& connection) : Script(connection)
    {
        method = prep("SELECT fsid FROM dian.spxsfangshi WHERE fangshi=? AND userid=?");
        product = prep("UPDATE dian.kucun SET kucun=kucun-?, zonge=ROUND(jia*(kucun-?), 2) WHERE spid=? AND userid=?");
        warehouse = prep("UPDATE dian.ckkucun SET kucun=kucun-?, zonge=ROUND(jia*(kucun-?), 2) WHERE spid=? AND ckid=? AND userid=?");
        // The value out is the average's, which a writer that does not read
        // the rows cannot know: the line's amount stands in for it.
        movement = prep("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, "
                        "bdjine, beizhu, hong, shijian) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, '', 0, ?) RETURNING spmxid");
        detail = prep("INSERT INTO dian.spxsmingxi (userid, spid, lei, bianhao, did, ygid1, fsid, ckid, dwid, hyid, xiaoshou, tuihuo, "
                      "jine, jine2, hong, beizhu, shijian) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 0, '', ?)");
        cost = prep("SELECT jia FROM dian.djjintui WHERE userid=? AND spid=? AND lei=? AND guozang=? ORDER BY djjtid DESC LIMIT 1");
        margin = prep("INSERT INTO dian.spxschengben (userid, spid, lei, bianhao, did, ygid, jine, jinjia, maoli, maolilv, hong, beizhu, "
                      "shijian) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
        const QString add = " DO UPDATE SET shu=t.shu+excluded.shu, jine=t.jine+excluded.jine, "
                            "junjia=CASE WHEN t.shu+excluded.shu=0 THEN 0 ELSE (t.jine+excluded.jine)/(t.shu+excluded.shu) END";
        total = prep("INSERT INTO dian.spxs AS t (userid, spid, shu, junjia, jine) VALUES (?, ?, ?, ?, ?) ON CONFLICT (userid, spid)" + add);
        store = prep("INSERT INTO dian.spxsdian AS t (userid, spid, did, shu, junjia, jine) VALUES (?, ?, ?, ?, ?, ?) "
                     "ON CONFLICT (userid, spid, did)" + add);
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong, shijian) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '', 0, ?)");
        ledgerAt = prep("INSERT INTO dian.mingxi (userid, shouzhi, bianhao, lei, km_bianhao, ygid, jine, hong, beizhu, shijian) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
        performance = prep("UPDATE dian.ygyeji SET shu=shu+?, jine=jine+? WHERE ygid=? AND userid=?");
    }
    struct Sale {
        QString kind, number;
        qint64 customer = 0, store = 0, employee = 0, warehouse = 0, fsid = 0;
        QDateTime at;
    };
    qint64 fsidOf(const QString& name, bool* ok)
    {
        *ok = *ok && run(method, {name, theApp.m_strUserId.toLongLong()}) && method->next();
        const qint64 fsid = *ok ? method->value(0).toLongLong() : 0;
        method->finish();
        return fsid;
    }
    // The year row is prepared per month: its columns are the month's.
    bool line(const Sale& s, const Line& l, double sum)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const double amount = money::round2(l.qty * l.price);
        bool ok = run(product, {l.qty, l.qty, l.spid, user}) && run(warehouse, {l.qty, l.qty, l.spid, s.warehouse, user})
                  && moved(movement, {user, s.number, l.spid, s.kind, s.warehouse, l.qty, l.price, amount, -amount, s.at}, l.spid,
                           s.warehouse, 0, l.qty, -amount, s.at.date())
                  && run(detail, {user, l.spid, s.kind, s.number, s.store, s.employee, s.fsid, s.warehouse, s.customer, l.qty,
                                  amount, sum, s.at})
                  && run(cost, {user, l.spid, doc::purchaseReceipt().name, doc::kPosted});
        const double unit = ok && cost->next() ? cost->value(0).toDouble() : 0;
        cost->finish();
        const double jinjia = money::round2(l.qty * unit);
        const int month = s.at.date().month();
        auto& year = years[month];
        if (!year) {
            const QString mq = salesstats::monthQuantityColumn(month), ma = salesstats::monthAmountColumn(month);
            year = prep(QStringLiteral("INSERT INTO dian.spxsfenxi AS t (userid, spid, nian, nshu, njine, %1, %2) VALUES (?, ?, ?, ?, ?, ?, ?) "
                                       "ON CONFLICT (userid, spid, nian) DO UPDATE SET nshu=t.nshu+excluded.nshu, "
                                       "njine=t.njine+excluded.njine, %1=t.%1+excluded.%1, %2=t.%2+excluded.%2").arg(mq, ma));
        }
        return ok
               && run(margin, {user, l.spid, s.kind, s.number, s.store, s.employee, amount, jinjia, amount - jinjia,
                               amount == 0 ? 0 : money::round2((amount - jinjia) / amount * 100), s.at})
               && run(total, {user, l.spid, l.qty, l.price, amount}) && run(store, {user, l.spid, s.store, l.qty, l.price, amount})
               && run(year, {user, l.spid, s.at.date().year(), l.qty, amount, l.qty, amount});
    }
    // Journal, ledger, log and performance of a sale of `qty` units for `sum`.
    bool close(const Sale& s, double qty, double sum)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        return run(journal, {user, s.number, s.customer, s.kind, s.employee, s.employee, sum, sum, s.at})
               && booked(ledgerAt, {user, QStringLiteral("收入"), s.number, s.kind, QStringLiteral("S001"), s.employee, sum, s.at},
                         QStringLiteral("收入"), QStringLiteral("S001"), sum, s.at.date())
               && run(log, {user, s.employee, s.kind}) && run(performance, {qty, sum, s.employee, user});
    }

private:
    std::unique_ptr<QSqlQuery> method, product, warehouse, movement, detail, cost, margin, total, store, journal, ledgerAt, performance;
    std::map<int, std::unique_ptr<QSqlQuery>> years;
};

double sumOf(const QList<Line>& lines, double* qty = nullptr)
{
    double sum = 0;
    for (const Line& l : lines) {
        sum += money::round2(l.qty * l.price);
        if (qty)
            *qty += l.qty;
    }
    return sum;
}

// The rows of a sale with plain prepared statements, one transaction per
// document: counter, payment method, per line the line and what a sold line
// writes; then the customer's totals, journal, ledger, log, performance,
// receivable.
class PlainSale : public SaleRows {
public:
    explicit PlainSale(const QString& connection) : SaleRows(connection)
    {
        lineRow = prep("INSERT INTO dian.djxiaoshou (userid, bianhao, dwid, did, ygid1, ckid, spid, shu, zhekou, jia, jine, sjine, sjined, "
                       "ldshijian, ygid2, beizhu, guozang) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)");
        partner = prep("UPDATE dian.danwei SET yshou=yshou+?, yshoud=yshoud+? WHERE dwid=? AND userid=?");
        // The customer's sales totals the posting keeps beside the lines.
        customerTotals = prep("INSERT INTO dian.dwxiaoshou AS t (userid, dwid, xiaoshou, tuihuo, jine, shu) VALUES (?, ?, ?, 0, ?, ?) "
                              "ON CONFLICT (userid, dwid) DO UPDATE SET xiaoshou=t.xiaoshou+excluded.xiaoshou, "
                              "jine=t.jine+excluded.jine, shu=t.shu+excluded.shu");
    }
    bool post(const Ids& ids, const QList<Line>& lines, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        double qty = 0;
        const double sum = sumOf(lines, &qty);
        Sale s{QStringLiteral("销售单"), QString(), ids.customer, ids.store, ids.employee, ids.warehouse, 0, QDateTime::currentDateTime()};
        bool ok = false;
        s.number = begin(s.kind, prefix, &ok);
        s.fsid = fsidOf(kCash, &ok);
        for (const Line& l : lines)
            ok = ok && run(lineRow, {user, s.number, ids.customer, ids.store, ids.employee, ids.warehouse, l.spid, l.qty, kDiscount,
                                     l.price, money::round2(l.qty * l.price), sum, sum, s.at.date().toString(Qt::ISODate),
                                     ids.employee, doc::kPosted})
                 && line(s, l, sum);
        ok = ok && run(customerTotals, {user, ids.customer, qty, sum, int(lines.size())}) && close(s, qty, sum)
             && run(partner, {sum, sum, ids.customer, user});
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> lineRow, partner, customerTotals;
};

// A counter sale to a walk-in customer with plain prepared statements, one
// transaction per sale: counter, payment method, per line the line (with
// the sale's money) and what a sold line writes; journal, ledger, log,
// performance.
class PlainCounterSale : public SaleRows {
public:
    explicit PlainCounterSale(const QString& connection) : SaleRows(connection)
    {
        lineRow = prep("INSERT INTO dian.djlinshou (userid, bianhao, hyid, did, ygid1, ckid, spid, shu, zhekou, jia, jine, ssjine, "
                       "skjine, chongzhi, zhaoling, fsid, ldshijian, ygid2, jyshijian, beizhu, guozang) "
                       "VALUES (?, ?, 0, ?, ?, ?, ?, ?, 100, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, '', ?)");
    }
    bool post(const Ids& ids, const QList<Line>& lines, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        double qty = 0;
        const double sum = sumOf(lines, &qty);
        Sale s{retail::msg::kTitle, QString(), 0, ids.store, ids.employee, ids.warehouse, 0, QDateTime::currentDateTime()};
        bool ok = false;
        s.number = begin(s.kind, prefix, &ok);
        s.fsid = fsidOf(kCash, &ok);
        for (const Line& l : lines)
            ok = ok && run(lineRow, {user, s.number, ids.store, ids.employee, ids.warehouse, l.spid, l.qty, l.price,
                                     money::round2(l.qty * l.price), sum, sum, s.fsid, s.at, ids.employee, s.at, doc::kPosted})
                 && line(s, l, sum);
        ok = ok && close(s, qty, sum);
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> lineRow;
};

// Settling kept counter sales with plain prepared statements, one
// transaction per sale: its header deleted, its lines read, what a sold
// line writes at the sale's time, the lines turned '过'; journal, ledger,
// log, performance.
class PlainSettlement : public SaleRows {
public:
    explicit PlainSettlement(const QString& connection) : SaleRows(connection)
    {
        header = prep("DELETE FROM dian.djlinshoujc WHERE bianhao=? AND userid=?");
        lines = prep("SELECT spid, shu, jia, did, ygid1, ckid, fsid, jyshijian FROM dian.djlinshou "
                     "WHERE bianhao=? AND guozang=? AND userid=? ORDER BY djlsid");
        posted = prep("UPDATE dian.djlinshou SET guozang=? WHERE bianhao=? AND guozang=? AND userid=?");
    }
    bool settle(const QString& number)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        db.transaction();
        bool ok = run(header, {number, user}) && header->numRowsAffected() == 1 && run(lines, {number, doc::kUnsettled, user});
        Sale s{retail::msg::kTitle, number, 0, 0, 0, 0, 0, QDateTime()};
        QList<Line> list;
        while (ok && lines->next()) {
            list << Line{lines->value(0).toLongLong(), lines->value(1).toDouble(), lines->value(2).toDouble()};
            s.store = lines->value(3).toLongLong();
            s.employee = lines->value(4).toLongLong();
            s.warehouse = lines->value(5).toLongLong();
            s.fsid = lines->value(6).toLongLong();
            s.at = lines->value(7).toDateTime();
        }
        lines->finish();
        double qty = 0;
        const double sum = sumOf(list, &qty);
        for (const Line& l : list)
            ok = ok && line(s, l, sum);
        ok = ok && run(posted, {doc::kPosted, number, doc::kUnsettled, user}) && close(s, qty, sum);
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> header, lines, posted;
};

// A transfer's rows with plain prepared statements, one transaction per
// document: counter, per line the line, the sending and the receiving
// warehouse row (created when missing) moved by the line's amount without
// reading them, two movements; journal and log.
class PlainTransfer : public Script {
public:
    explicit PlainTransfer(const QString& connection) : Script(connection)
    {
        line = prep("INSERT INTO dian.djdiaobo (userid, bianhao, lei, ckid1, ckid2, ygid1, spid, shu, jia, jine, ygid2, "
                    "ldshijian, ygid3, beizhu, guozang) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
        sending = prep("UPDATE dian.ckkucun SET kucun=kucun-?, zonge=zonge-?, jia=? WHERE spid=? AND ckid=? AND userid=?");
        receiving = prep("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (userid, spid, ckid) DO UPDATE SET kucun=ckkucun.kucun+excluded.kucun, "
                         "zonge=ckkucun.zonge+excluded.zonge, jia=excluded.jia");
        movement = prep("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, "
                        "bdjine, beizhu, hong) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, '', 0) RETURNING spmxid");
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong) "
                       "VALUES (?, ?, 0, ?, ?, ?, 0, ?, ?, '', 0)");
    }
    bool post(const Ids& ids, const QList<Line>& lines, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const QString kind = doc::stockTransfer().name;
        bool ok = false;
        const QString number = begin(kind, prefix, &ok);
        double total = 0;
        for (const Line& l : lines) {
            const double amount = money::round2(l.qty * l.price);
            total += amount;
            ok = ok && run(line, {user, number, kind, ids.warehouse, ids.warehouse2, ids.employee, l.spid, l.qty, l.price, amount,
                                  ids.employee, QDate::currentDate().toString(Qt::ISODate), doc::kPosted})
                 && run(sending, {l.qty, amount, l.price, l.spid, ids.warehouse, user})
                 && run(receiving, {user, l.spid, ids.warehouse2, l.qty, l.price, amount})
                 && moved(movement, {user, number, l.spid, kind, ids.warehouse, 0, l.qty, l.price, amount, -amount}, l.spid,
                          ids.warehouse, 0, l.qty, -amount)
                 && moved(movement, {user, number, l.spid, kind, ids.warehouse2, l.qty, 0, l.price, amount, amount}, l.spid,
                          ids.warehouse2, l.qty, 0, amount);
        }
        ok = ok && run(journal, {user, number, kind, ids.employee, ids.employee, total, total}) && run(log, {user, ids.employee, kind});
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> line, sending, receiving, movement, journal;
};

// A stocktaking's rows with plain prepared statements in one transaction:
// counter, per line the line, the warehouse row set to the count, the
// product row moved by the change, a movement; header, journal, ledger and
// log. The book side is handed in (read before the clock starts), as a
// writer that does not read the rows would have it.
class PlainCount : public Script {
public:
    struct Book {
        double qty = 0, value = 0;
    };
    explicit PlainCount(const QString& connection) : Script(connection)
    {
        line = prep("INSERT INTO dian.djpandian (userid, bianhao, ygid1, ckid, spid, shu1, shu2, jia, jine1, jine2, ldshijian, "
                    "ygid2, beizhu, guozang) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)");
        warehouse = prep("UPDATE dian.ckkucun SET kucun=?, zonge=?, jia=? WHERE spid=? AND ckid=? AND userid=?");
        product = prep("UPDATE dian.kucun SET kucun=kucun+?, zonge=zonge+?, jia=? WHERE spid=? AND userid=?");
        movement = prep("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, "
                        "bdjine, beizhu, hong) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, '', 0) RETURNING spmxid");
        head = prep("INSERT INTO dian.pandian (userid, bianhao, ygid1, ckid, shu1, shu2, jine1, jine2, beizhu) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')");
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong) "
                       "VALUES (?, ?, 0, ?, ?, ?, 0, ?, ?, '', 0)");
    }
    bool post(const Ids& ids, const QList<Line>& counts, const QList<Book>& books, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const QString kind = doc::stocktaking().name;
        bool ok = false;
        const QString number = begin(kind, prefix, &ok);
        double q0 = 0, q1 = 0, v0 = 0, v1 = 0;
        for (int i = 0; i < counts.size() && ok; ++i) {
            const Line& l = counts[i];
            const Book& b = books[i];
            const double value = money::round2(l.qty * l.price);
            q0 += b.qty, q1 += l.qty, v0 += b.value, v1 += value;
            ok = run(line, {user, number, ids.employee, ids.warehouse, l.spid, b.qty, l.qty, l.price, b.value, value,
                            QDate::currentDate().toString(Qt::ISODate), ids.employee, doc::kPosted})
                 && run(warehouse, {l.qty, value, l.price, l.spid, ids.warehouse, user})
                 && run(product, {l.qty - b.qty, value - b.value, l.price, l.spid, user})
                 && moved(movement, {user, number, l.spid, kind, ids.warehouse, qMax(0.0, l.qty - b.qty), qMax(0.0, b.qty - l.qty),
                                     l.qty, l.price, value, value - b.value},
                          l.spid, ids.warehouse, qMax(0.0, l.qty - b.qty), qMax(0.0, b.qty - l.qty), value - b.value);
        }
        const double gain = money::round2(v1 - v0);
        ok = ok && run(head, {user, number, ids.employee, ids.warehouse, q0, q1, v0, v1})
             && run(journal, {user, number, kind, ids.employee, ids.employee, gain, gain})
             && booked(ledger, {user, gain < 0 ? QStringLiteral("支出") : QStringLiteral("收入"), number, kind,
                                gain < 0 ? QStringLiteral("Z002") : QStringLiteral("S002"), ids.employee, qAbs(gain)},
                       gain < 0 ? QStringLiteral("支出") : QStringLiteral("收入"), gain < 0 ? QStringLiteral("Z002") : QStringLiteral("S002"),
                       qAbs(gain))
             && run(log, {user, ids.employee, kind});
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> line, warehouse, product, movement, head, journal;
};

// A payment's rows with plain prepared statements, one transaction per
// document: counter, per line the line and its ledger row; journal, log and
// the partner's balance.
class PlainPayment : public Script {
public:
    explicit PlainPayment(const QString& connection) : Script(connection)
    {
        line = prep("INSERT INTO dian.djkuan (userid, bianhao, lei, dwid, ygid1, km_bianhao, jine, yfu, yfud, ldshijian, ygid2, "
                    "ygid3, beizhu, guozang) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '', 0)");
        partner = prep("UPDATE dian.danwei SET yfu=yfu+?, yfud=yfud+? WHERE dwid=? AND userid=?");
    }
    bool post(const Ids& ids, const QList<double>& amounts, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const QString kind = doc::partnerPayment().name;
        bool ok = false;
        const QString number = begin(kind, prefix, &ok);
        double total = 0;
        for (double a : amounts)
            total += a;
        for (int i = 0; i < amounts.size(); ++i)
            ok = ok && run(line, {user, number, kind, ids.supplier, ids.employee, kPaymentAccounts[i], amounts[i], total, total,
                                  QDate::currentDate().toString(Qt::ISODate), ids.employee, doc::kPosted})
                 && booked(ledger, {user, QStringLiteral("支出"), number, kind, kPaymentAccounts[i], ids.employee, amounts[i]},
                           QStringLiteral("支出"), kPaymentAccounts[i], amounts[i]);
        ok = ok && run(journal, {user, number, ids.supplier, kind, ids.employee, ids.employee, total, total})
             && run(log, {user, ids.employee, kind}) && run(partner, {total, total, ids.supplier, user});
        return end(ok);
    }

private:
    std::unique_ptr<QSqlQuery> line, journal, partner;
};

// The same rows with one statement per table: the limit of a set-based writer.
class SetBased : public Script {
public:
    explicit SetBased(const QString& connection) : Script(connection)
    {
        pg = db.driverName() == QLatin1String("QPSQL");
        journal = prep("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, beizhu, hong) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '', 0)");
        partner = prep("UPDATE dian.danwei SET yfu=yfu+?, yfud=yfud+? WHERE dwid=? AND userid=?");
        const QString row10 = [] {
            QStringList r;
            for (int i = 0; i < kLines; ++i)
                r << "(?, ?, ?, ?)";
            return r.join(',');
        }();
        const QString cast = pg ? "CAST(v.%1 AS NUMERIC)" : "v.%1";
        lines = prep("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, "
                     "ldshijian, ygid2, ygid3, beizhu, guozang) VALUES " + [] {
                         QStringList r;
                         for (int i = 0; i < kLines; ++i)
                             r << "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?)";
                         return r.join(',');
                     }());
        product = prep("WITH v(spid, q, a, jia) AS (VALUES " + row10 + ") UPDATE dian.kucun AS k SET kucun=k.kucun+"
                       + cast.arg("q") + ", zonge=k.zonge+" + cast.arg("a") + ", jia=" + cast.arg("jia")
                       + " FROM v WHERE k.userid=? AND k.spid=" + (pg ? "CAST(v.spid AS BIGINT)" : "v.spid"));
        warehouse = prep("WITH v(spid, q, a, jia) AS (VALUES " + row10 + ") UPDATE dian.ckkucun AS c SET kucun=c.kucun+"
                         + cast.arg("q") + ", zonge=c.zonge+" + cast.arg("a") + ", jia=" + cast.arg("jia")
                         + " FROM v WHERE c.userid=? AND c.ckid=? AND c.spid=" + (pg ? "CAST(v.spid AS BIGINT)" : "v.spid"));
        movements = prep("INSERT INTO dian.spmingxi (userid, bianhao, spid, lei, ckid, ruku, chuku, kucun, kucun1, jia, jine, "
                         "bdjine, beizhu, hong) VALUES " + [] {
                             QStringList r;
                             for (int i = 0; i < kLines; ++i)
                                 r << "(?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, '', 0)";
                             return r.join(',');
                         }() + " RETURNING spmxid, spid");
    }
    // The months of the movements just written, each row once: in the
    // warehouse's month and in all warehouses' (ckid 0).
    bool months(const QList<Line>& lines10, qint64 ckid, QSqlQuery& written)
    {
        struct Sum {
            double in = 0, value = 0;
            qint64 first = 0, last = 0;
        };
        QHash<qint64, QList<qint64>> keysOf;  // the movements' keys by product
        while (written.next())
            keysOf[written.value(1).toLongLong()] << written.value(0).toLongLong();
        written.finish();
        std::map<std::pair<qint64, qint64>, Sum> sums;
        for (const Line& x : lines10)
            for (const qint64 c : {ckid, qint64(0)}) {
                Sum& sum = sums[{x.spid, c}];
                sum.in += x.qty;
                sum.value += money::round2(x.qty * x.price);
            }
        QVariantList v;
        const qint64 user = theApp.m_strUserId.toLongLong();
        for (auto& [k, sum] : sums) {
            const QList<qint64>& ids = keysOf.value(k.first);
            sum.first = ids.isEmpty() ? 0 : *std::min_element(ids.begin(), ids.end());
            sum.last = ids.isEmpty() ? 0 : *std::max_element(ids.begin(), ids.end());
            v << user << k.first << k.second << monthOf(QDate::currentDate()) << sum.in << 0 << sum.value << 0 << sum.first << sum.last;
        }
        auto& q = monthRows[int(sums.size())];
        if (!q) {
            QStringList r;
            for (size_t i = 0; i < sums.size(); ++i)
                r << "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
            q = prep("INSERT INTO dian.spmingxiyue AS s (userid, spid, ckid, yue, ruku, chuku, rujine, chujine, shoumxid, momxid) VALUES "
                     + r.join(',') + " ON CONFLICT (userid, spid, ckid, yue) DO UPDATE SET "
                     "ruku=ROUND(s.ruku+excluded.ruku, 4), chuku=ROUND(s.chuku+excluded.chuku, 4), "
                     "rujine=ROUND(s.rujine+excluded.rujine, 2), chujine=ROUND(s.chujine+excluded.chujine, 2), "
                     "shoumxid=CASE WHEN excluded.shoumxid<s.shoumxid THEN excluded.shoumxid ELSE s.shoumxid END, "
                     "momxid=CASE WHEN excluded.momxid>s.momxid THEN excluded.momxid ELSE s.momxid END");
        }
        return run(q, v);
    }
    bool post(const Ids& ids, const QList<Line>& lines10, const QString& prefix)
    {
        const qint64 user = theApp.m_strUserId.toLongLong();
        const QString kind = doc::purchaseReceipt().name;
        bool ok = false;
        const QString number = begin(kind, prefix, &ok);
        double total = 0;
        QVariantList l, st, m;
        for (const Line& x : lines10) {
            const double amount = money::round2(x.qty * x.price);
            total += amount;
            l << user << number << kind << ids.supplier << ids.employee << ids.warehouse << x.spid << x.qty << x.price
              << amount << 0 << 0 << QDate::currentDate().toString(Qt::ISODate) << ids.employee << doc::kPosted;
            st << x.spid << x.qty << amount << x.price;
            m << user << number << x.spid << kind << ids.warehouse << x.qty << x.price << amount << amount;
        }
        ok = ok && run(lines, l) && run(product, st + QVariantList{user})
             && run(warehouse, st + QVariantList{user, ids.warehouse}) && run(movements, m) && months(lines10, ids.warehouse, *movements)
             && run(journal, {user, number, ids.supplier, kind, ids.employee, ids.employee, total, total})
             && booked(ledger, {user, QStringLiteral("支出"), number, kind, QStringLiteral("Z003"), ids.employee, total},
                       QStringLiteral("支出"), QStringLiteral("Z003"), total)
             && run(log, {user, ids.employee, kind}) && run(partner, {total, total, ids.supplier, user});
        return end(ok);
    }

private:
    bool pg = false;
    std::unique_ptr<QSqlQuery> lines, product, warehouse, movements, journal, partner;
    std::map<int, std::unique_ptr<QSqlQuery>> monthRows;  // by the number of rows
};

// Runs `work(part, connection, warmed)` on `threads` threads, each with its
// own connection. The clock starts when every thread has called `warmed`
// (after its first document) and they go on together from there: a new
// connection's first posting (opening the connection, the server's caches of
// a new session, the statements' first preparing) cost 100-180 ms a
// connection on a loaded machine, which at 50 documents a connection was a
// fifth of the time measured and no part of the rate of posting.
using Warmed = std::function<void()>;
double parallel(int threads, const std::function<bool(int, const QString&, const Warmed&)>& work)
{
    std::atomic<bool> ok{true}, go{false};
    std::atomic<int> ready{0};
    QList<QThread*> list;
    for (int i = 0; i < threads; ++i)
        list << QThread::create([&, i] {
            const QString name = Database::centralName();
            QString error;
            bool waited = false;
            const Warmed warmed = [&] {
                waited = true;
                ++ready;
                while (!go)
                    QThread::yieldCurrentThread();
                turnfigures::start(name);
            };
            if (!Database::openCentral(name, &error) || !work(i, name, warmed)) {
                std::fprintf(stderr, "thread %d: %s\n", i, qPrintable(error));
                ok = false;
            }
            turnfigures::stop(name);
            if (!waited)
                ++ready;
            Database::closeAll();
        });
    for (QThread* th : list)
        th->start();
    while (ready < threads)
        QThread::yieldCurrentThread();
    QElapsedTimer t;
    t.start();
    go = true;
    for (QThread* th : list) {
        th->wait();
        delete th;
    }
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

double timed(const std::function<bool()>& fn)
{
    QElapsedTimer t;
    t.start();
    return fn() ? t.nsecsElapsed() / 1e9 : -1.0;
}

// The seconds `post` takes over `docs`, one after the other; < 0 when one failed.
template <class D, class F>
double timedEach(const QList<D>& docs, F post)
{
    return timed([&] {
        for (const D& d : docs)
            if (!post(d))
                return false;
        return true;
    });
}

// One writer's share of a round: the seconds its work took (what it
// prepares first not counted), < 0 when it failed.
using Work = std::function<double(int round)>;

// Runs the writers in turn, `rounds` times, so that a machine whose speed
// drifts slows them alike; (*seconds)[writer][round]. False when one failed.
bool inRounds(int rounds, const std::vector<Work>& writers, std::vector<std::vector<double>>* seconds)
{
    seconds->assign(writers.size(), {});
    for (int r = 0; r < rounds; ++r)
        for (size_t w = 0; w < writers.size(); ++w) {
            const double s = writers[w](r);
            if (s < 0)
                return false;
            (*seconds)[w].push_back(s);
        }
    return true;
}

// A writer of a round: the screen's whole confirm of `docs(round)`; the
// seconds of the confirms alone go to `alone`.
template <class D>
Work screenWork(const QString& kind, const std::function<QList<D>(int)>& docs, Entry<D> enter, std::vector<double>* alone)
{
    return [=](int r) {
        const QList<D> list = docs(r);
        double confirms = 0;
        const double whole = timed([&] { return confirmAll(kind, list, enter, &confirms); });
        alone->push_back(confirms);
        return whole;
    };
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ours against a baseline, each `units` a round: units a second (medians
// over the rounds) and the ratio of the rates, its median and range.
void report(const QString& engine, const char* what, double units, const std::vector<double>& ours, const std::vector<double>& base,
            const char* unit = "docs/s")
{
    std::vector<double> oursRate, baseRate, ratio;
    for (size_t r = 0; r < ours.size(); ++r) {
        oursRate.push_back(units / ours[r]);
        baseRate.push_back(units / base[r]);
        ratio.push_back(base[r] / ours[r]);
    }
    std::printf("%-9s %-52s %8.1f %s   baseline %8.1f %s   ratio %5.2f (rounds %.2f-%.2f)\n", qPrintable(engine), what,
                medianOf(oursRate), unit, medianOf(baseRate), unit, medianOf(ratio), *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
    std::fflush(stdout);
}

void rate(const QString& engine, const QString& what, int docs, double ours, double base)
{
    std::printf("%-9s %-52s %8.1f docs/s   baseline %8.1f docs/s   ratio %5.2f\n", qPrintable(engine), qPrintable(what),
                docs / ours, docs / base, base / ours);
    std::fflush(stdout);
}

// The tills of the parallel parts: supplier, customer and handler i + 1 each; empty when the store lacks one.
QList<Ids> tillsOf(CAdoConn& conn, const Ids& ids, int count)
{
    const auto idOf = [&](const char* sql, const QString& name) { return conn.Scalar(Sql(sql).bind("n", name)).toLongLong(); };
    QList<Ids> tills;
    for (int i = 0; i < count; ++i) {
        Ids t = ids;
        t.supplier = idOf("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid", storegen::supplierName(i + 1));
        t.customer = idOf("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid", storegen::customerName(i + 1));
        t.employee = idOf("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid", storegen::employeeName(i + 1));
        if (t.supplier == 0 || t.customer == 0 || t.employee == 0)
            return {};
        tills << t;
    }
    return tills;
}

// The three expense accounts the payments book to.
void makePaymentAccounts(CAdoConn& conn)
{
    for (int i = 0; i < kPaymentAccounts.size(); ++i)
        conn.ExecuteSQL(Sql("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) "
                            "VALUES (:userid, :lei, :b, :k, '', :s, 0) ON CONFLICT DO NOTHING")
                            .bind("lei", QStringLiteral("支出")).bind("b", kPaymentAccounts[i])
                            .bind("k", QStringLiteral("测试支出%1").arg(i + 1)).bind("s", QStringLiteral("应付")));
}

// One round of bench/limits.sh: each kind's documents through the posting
// engine and through its screen, on 1 and on 4 connections. Connection i of
// c posts its own c-th of the products the first warehouse holds, for
// supplier, customer and handler i + 1, as the limit scripts' clients do;
// its first kWarmDocs documents warm it and are not timed (parallel()).
// A line a measurement, for the runner:
//   limits ENGINE KIND WRITER CONNECTIONS DOCUMENTS SECONDS
// The counter sale has no engine line: its checkout is its screen.
struct LimitsStore {
    qint64 spid0 = 0, held = 0;
    int warehouses = 0;
};
constexpr int kWarmDocs = 3;
bool limitsRound(const QString& e, const QList<Ids>& tills, const LimitsStore& store, const QStringList& kinds, int n, int round,
                 const QList<int>& connections, const QStringList& writers)
{
    struct Kind {
        const char* key;
        QString name;
        int lines, most;
    };
    const QList<Kind> all{{"receipt", doc::purchaseReceipt().name, kLines, 20},
                          {"sale", QStringLiteral("销售单"), kLines, 20},
                          {"counter", retail::msg::kTitle, 5, 3},
                          {"payment", doc::partnerPayment().name, 3, 0}};
    theApp.m_strOpenMode.clear();
    for (const Kind& k : all) {
        if (!kinds.contains(QLatin1String(k.key)))
            continue;
        const bool payment = k.most == 0;
        for (const int conns : connections) {
            const int each = n / conns;
            const quint32 seed = quint32(1000 * round + 10 * conns);
            // Connection i's documents: products of its share, in product order.
            const auto goods = [&](int i) {
                const qint64 span = store.held / conns;
                QList<QList<Line>> list = makeDocuments(kWarmDocs + each, i * span, span, seed + i, k.lines);
                QRandomGenerator rnd(seed + i);
                for (auto& d : list) {
                    for (Line& l : d) {
                        l.spid = store.spid0 + l.spid * store.warehouses;
                        l.qty = 1 + rnd.bounded(k.most);
                    }
                    std::sort(d.begin(), d.end(), [](const Line& a, const Line& b) { return a.spid < b.spid; });
                }
                return list;
            };
            const auto amounts = [&](int i) { return makePayments(kWarmDocs + each, seed + i); };
            // Posts `count` documents with `one(d)`, calling `warmed` after the first kWarmDocs.
            const auto posting = [](int count, const Warmed& warmed, const std::function<bool(int)>& one) {
                for (int d = 0; d < count; ++d) {
                    if (!one(d))
                        return false;
                    if (d + 1 == kWarmDocs)
                        warmed();
                }
                return true;
            };
            const auto engine = [&](int i, const QString& connection, const Warmed& warmed) {
                const std::unique_ptr<doc::KindBehaviour> behaviour = doc::behaviourFor(k.name);
                doc::DocumentSession s(*doc::kindByName(k.name), *behaviour, connection);
                s.m_serverDate = QDate::currentDate();
                if (payment) {
                    const auto docs = amounts(i);
                    return posting(docs.size(), warmed, [&](int d) { fillPayment(s, tills[i], docs[d]); return s.PostDocument(); });
                }
                const auto docs = goods(i);
                return posting(docs.size(), warmed, [&](int d) { fill(s, tills[i], docs[d]); return s.PostDocument(); });
            };
            // The screen's whole confirm, the names of connection i's partner and handler typed.
            const auto screen = [&](int i, const QString& connection, const Warmed& warmed) {
                const QString handler = storegen::employeeName(i + 1);
                if (k.name == retail::msg::kTitle) {
                    retail::Counter c(connection);
                    const auto docs = goods(i);
                    return c.open() && posting(docs.size(), warmed, [&](int d) {
                        doc::Header& h = c.head();
                        h.warehouse = storegen::warehouseName(0);
                        h.store = kStoreName;
                        h.handler = handler;
                        for (int j = 0; j < docs[d].size(); ++j)
                            if (!c.addProduct(docs[d][j].spid) || !c.editCell(j, QStringLiteral("shu"), money::fmt(docs[d][j].qty)))
                                return false;
                        return c.checkout();
                    });
                }
                const std::unique_ptr<doc::KindBehaviour> behaviour = doc::behaviourFor(k.name);
                doc::DocumentSession s(*doc::kindByName(k.name), *behaviour, connection);
                s.open();
                const auto confirmed = [&](bool entered) {
                    s.head().handler = handler;
                    if (k.name == doc::purchaseReceipt().name || payment)
                        s.head().partner = storegen::supplierName(i + 1);
                    else
                        s.head().partner = storegen::customerName(i + 1);
                    return entered && s.OnConfirm();
                };
                if (payment) {
                    const auto docs = amounts(i);
                    return posting(docs.size(), warmed, [&](int d) { return confirmed(enterPayment(s, docs[d])); });
                }
                const auto docs = goods(i);
                const Entry<QList<Line>> enter = k.name == doc::purchaseReceipt().name ? enterReceipt : enterSale;
                return posting(docs.size(), warmed, [&](int d) { return confirmed(enter(s, docs[d])); });
            };
            for (const char* writer : {"engine", "screen"}) {
                if ((k.name == retail::msg::kTitle && writer == std::string("engine")) || !writers.contains(QLatin1String(writer)))
                    continue;
                using Writer = std::function<bool(int, const QString&, const Warmed&)>;
                const double seconds = parallel(conns, writer == std::string("engine") ? Writer(engine) : Writer(screen));
                if (seconds < 0)
                    return false;
                std::printf("limits\t%s\t%s\t%s\t%d\t%d\t%.6f\n", qPrintable(e), k.key, writer, conns, each * conns, seconds);
                std::fflush(stdout);
            }
        }
    }
    return true;
}

// The generated store's first supplier, customer, warehouse and handler,
// and the sales' store and payment method, made when missing.
Ids storeIds(CAdoConn& conn)
{
    const auto idOf = [&](const char* sql, const QString& name) { return conn.Scalar(Sql(sql).bind("n", name)).toLongLong(); };
    Ids ids;
    ids.supplier = idOf("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid", storegen::supplierName(1));
    ids.customer = idOf("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid", storegen::customerName(1));
    ids.warehouse = idOf("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid", storegen::warehouseName(0));
    ids.employee = idOf("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid", storegen::employeeName(1));
    ids.store = idOf("SELECT did FROM dian.dian WHERE ming=:n AND userid=:userid", kStoreName);
    if (ids.store == 0)
        ids.store = conn.Insert(QStringLiteral("dian.dian"), {{"userid", 0}, {"ming", kStoreName}}, QStringLiteral("did"));
    conn.ExecuteSQL(Sql("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (:userid, :f) ON CONFLICT DO NOTHING").bind("f", kCash));
    return ids;
}

// The processor time of the calling thread so far, in ms.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// On SQLite, the page cache misses of the thread's central connection so far.
qint64 cacheMisses()
{
    const QVariant h = Database::connection(Database::centralName()).driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return 0;
    static thread_local qint64 total = 0;
    int now = 0, high = 0;
    sqlite3_db_status(*static_cast<sqlite3* const*>(h.data()), SQLITE_DBSTATUS_CACHE_MISS, &now, &high, 1);
    return total += now;
}

// On PostgreSQL, the rows the server has read from the store's tables, or
// from `table` alone (by scans and by indexes): what a document reads does
// not depend on the machine's load, and grows with the tables where a plan
// reads more of them than it finds.
qint64 serverRowsRead(const QString& table = QString())
{
    QSqlQuery q(Database::connection(Database::centralName()));
    q.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    q.prepare(QStringLiteral("SELECT sum(seq_tup_read + COALESCE(idx_tup_fetch, 0)) FROM pg_stat_user_tables WHERE schemaname='dian'")
              + (table.isEmpty() ? QString() : QStringLiteral(" AND relname=?")));
    if (!table.isEmpty())
        q.addBindValue(table);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// A fresh store (`--only fresh`): a new database (PostgreSQL) or folder
// (SQLite) whose products, partners and the rest are made and analysed
// while no document has been posted, as a shop opens on a new central
// database; then one till, connected throughout, posts `--fresh-docs`
// (default 2,000) 10-line receipts and as many sales, 100 of each in turn,
// after 20 of each that warm it, and each hundred's rate is printed. What
// a connection plans while the movement and total tables are nearly empty
// must not slow it down as they fill: the rates stay flat. With `--history` and `--movements` the store
// is generated with that history, for the same figures on an old store.
// `--fresh-db NAME` keeps the store (a database of the server, a folder on
// SQLite) and reuses it when it exists.
constexpr int kFreshWarm = 20;

int freshStore(bench::Env& env)
{
    const QString e = env.engineName();
    QString database = env.arg("--fresh-db", QString());
    const bool keep = !database.isEmpty();
    if (!keep)
        database = QStringLiteral("mirl_fresh_%1_%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    if (!env.openStore(database))
        return 1;
    const auto dropped = [&](int code) {
        if (env.openStore(QString()) && !keep)
            env.dropStore(database);
        Database::closeAll();
        return code;
    };
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "10000").toLongLong();
    sizes.documents = env.arg("--history", "0").toLongLong();
    sizes.movements = env.arg("--movements", "0").toLongLong();
    const int docs = env.arg("--fresh-docs", "2000").toInt();
    CAdoConn conn;
    QString error;
    bool reused = false;
    QElapsedTimer gen;
    gen.start();
    if (!storegen::prepare(conn, &error) || !storegen::generateOnce(conn, sizes, &reused, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return dropped(1);
    }
    // The till connects to the store made.
    if (!env.openStore(database))
        return dropped(1);
    Quiet quiet;
    prompt::install(&quiet);
    const Ids ids = storeIds(conn);
    const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
    std::printf("%s: %s store of %lld products, %lld journal rows, %lld movements (%s in %.0f s); %d receipts and %d sales "
                "of %d lines, 100 of each in turn, on one connection, after %d of each not counted\n",
                qPrintable(e), sizes.documents > 0 ? "an old" : "a fresh", sizes.products, sizes.documents, sizes.movements,
                reused ? "reused" : "made", gen.elapsed() / 1000.0, docs, docs, kLines, kFreshWarm);
    doc::PurchaseReceipt receiptKind;
    doc::SalesDocument saleKind;
    doc::DocumentSession receipts(doc::purchaseReceipt(), receiptKind);
    doc::DocumentSession sales(*doc::kindByName(QStringLiteral("销售单")), saleKind);
    receipts.m_serverDate = sales.m_serverDate = QDate::currentDate();
    // On PostgreSQL, the rows the server has read (serverRowsRead).
    const auto rowsRead = [&] { return env.postgres ? serverRowsRead() : 0; };
    // The till's first documents of each kind warm its connection (the
    // statements prepared, a new session's caches on the server) and are
    // not counted, as in the other parts: an old store's first hundred took
    // a third longer than its next.
    for (const auto& d : makeDocuments(kFreshWarm, spid0, sizes.products, 999)) {
        fill(receipts, ids, d);
        fill(sales, ids, d);
        if (!receipts.PostDocument() || !sales.PostDocument()) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(quiet.last));
            prompt::install(nullptr);
            return dropped(1);
        }
    }
    qint64 read = rowsRead();
    std::vector<double> receiptRates, saleRates;
    for (int from = 0; from < docs; from += 100) {
        const auto batch = makeDocuments(100, spid0, sizes.products, quint32(1000 + from));
        const double in = timedEach(batch, [&](const QList<Line>& d) {
            fill(receipts, ids, d);
            return receipts.PostDocument();
        });
        const double out = timedEach(batch, [&](const QList<Line>& d) {
            fill(sales, ids, d);
            return sales.PostDocument();
        });
        if (in < 0 || out < 0) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(quiet.last));
            prompt::install(nullptr);
            return dropped(1);
        }
        receiptRates.push_back(100 / in);
        saleRates.push_back(100 / out);
        const qint64 now = rowsRead();
        const QString rows = env.postgres ? QStringLiteral("   rows read a document %1").arg((now - read) / 200.0, 8, 'f', 1) : QString();
        std::printf("%-9s documents %5d-%-5d   receipts %7.1f docs/s   sales %7.1f docs/s%s\n", qPrintable(e), from + 1, from + 100,
                    receiptRates.back(), saleRates.back(), qPrintable(rows));
        read = now;
        std::fflush(stdout);
    }
    prompt::install(nullptr);
    for (const auto& [what, rates] : {std::pair{"receipts", &receiptRates}, std::pair{"sales", &saleRates}}) {
        const auto [lo, hi] = std::minmax_element(rates->begin(), rates->end());
        std::printf("%-9s %-8s first 100 %7.1f   last 100 %7.1f docs/s   last/first %5.2f   median %7.1f   min %7.1f   max %7.1f\n",
                    qPrintable(e), what, rates->front(), rates->back(), rates->back() / rates->front(), medianOf(*rates), *lo, *hi);
    }
    std::fflush(stdout);
    return dropped(0);
}

// An old store against a young one (`--only history`): a receipt costs the
// same on a store with two years of history as on one a week old. Each
// store, of `--products` (10,000) products, lies in a database (PostgreSQL)
// or folder (SQLite) of its own, kept for the next run: "mirl_week", a week
// of 10-line receipts one a minute (10,080 receipts, 100,800 movements),
// and "mirl_years", `--history` (1,000,000) receipts and `--movements`
// (10,000,000) lines spread over two years, so that every product has rows
// in every month. In each of `--rounds` (3) rounds a till connects to each
// store, posts 20 receipts that warm its connection, then `--posts` (400)
// receipts of `--lines` (20) random products, the two tills a receipt each
// in turn (the first swapped from round to round), each receipt timed.
// Printed: each store's seconds a round
// and the old store's over the young one's (the median of the rounds is the
// figure held to 1.1), and on PostgreSQL the rows the server read a receipt,
// of the monthly summary and of all tables. `--store-only` makes the two
// stores and stops; `--store week` or `years` posts on that one alone.
int oldAndYoung(bench::Env& env)
{
    const QString e = env.engineName();
    const qint64 products = env.arg("--products", "10000").toLongLong();
    const int posts = env.arg("--posts", "400").toInt();
    const int lines = env.arg("--lines", "20").toInt();
    const int rounds = env.arg("--rounds", "3").toInt();
    struct Store {
        const char* name;
        storegen::Sizes sizes;
        std::vector<double> seconds, monthRows, rows;  // by round; the rows a receipt
        std::vector<double> cpu, misses;                // by round: the till's processor ms and page cache misses a receipt
    };
    Store stores[2] = {{"mirl_week", {}, {}, {}, {}, {}, {}}, {"mirl_years", {}, {}, {}, {}, {}, {}}};
    storegen::Sizes& week = stores[0].sizes;
    storegen::Sizes& years = stores[1].sizes;
    week.products = years.products = products;
    week.documents = 7 * 24 * 60;
    week.movements = week.documents * 10;
    years.documents = env.arg("--history", "1000000").toLongLong();
    years.movements = env.arg("--movements", "10000000").toLongLong();
    years.stepSeconds = int(std::max<qint64>(1, 2LL * 365 * 86400 / years.documents));
    for (Store& s : stores) {
        CAdoConn conn;
        QString error;
        bool reused = false;
        QElapsedTimer gen;
        gen.start();
        if (!env.openStore(QLatin1String(s.name)) || !storegen::prepare(conn, &error)
            || !storegen::generateOnce(conn, s.sizes, &reused, &error, [&](const QString& step) {
                   std::printf("%s: %s: %s\n", qPrintable(e), s.name, qPrintable(step));
                   std::fflush(stdout);
               })) {
            std::fprintf(stderr, "%s: %s\n", s.name, qPrintable(error));
            return 1;
        }
        const CRecordset r = conn.GetRecordSet(Sql("SELECT count(*) AS n, count(DISTINCT yue) AS m FROM dian.spmingxiyue WHERE userid=:userid"));
        std::printf("%s: %s: %lld products, %lld receipts of history, %lld movements, %lld month rows over %lld months (%s in %.0f s)\n",
                    qPrintable(e), s.name, s.sizes.products, s.sizes.documents, s.sizes.movements, qint64(r.toDouble("n")),
                    qint64(r.toDouble("m")), reused ? "reused" : "made", gen.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    if (bench::storeOnly())
        return 0;
    std::printf("%s: %d receipts of %d lines on one connection a store and round, after %d not counted; %d rounds\n", qPrintable(e),
                posts, lines, kFreshWarm, rounds);
    // One store alone: for profiling it.
    const QString alone = env.arg("--store", QString());
    Quiet quiet;
    prompt::install(&quiet);
    // A till's share of a round, on a thread of its own.
    struct Till {
        QSemaphore go, done;
        bool ok = true;
        double seconds = 0, cpu = 0;
        qint64 monthRows = 0, rows = 0;  // read over the timed receipts (PostgreSQL)
        qint64 misses = 0;               // of the connection's page cache (SQLite)
        QString error;
    };
    for (int round = 0; round < rounds; ++round) {
        // Each store's till on a thread of its own, whose connections are
        // its own, connected to its store; the two post a receipt each in
        // turn, so that the machine's other work weighs on both alike.
        QList<int> order = round % 2 == 0 ? QList<int>{0, 1} : QList<int>{1, 0};
        if (!alone.isEmpty())
            order.removeIf([&](int i) { return QLatin1String(stores[i].name) != QLatin1String("mirl_") + alone; });
        Till tills[2];
        QList<QThread*> threads;
        const quint32 seed = quint32(5000 + 10 * round);
        for (const int i : order) {
            Till& t = tills[i];
            env.useStore(QLatin1String(stores[i].name));
            threads << QThread::create([&, seed] {
                const auto post = [&](doc::DocumentSession& receipts, const Ids& ids, const QList<Line>& d) {
                    fill(receipts, ids, d);
                    if (!t.ok || receipts.PostDocument())
                        return;
                    t.ok = false;
                    t.error = quiet.last;
                };
                const auto rowsRead = [&](const QString& table) { return env.postgres ? serverRowsRead(table) : 0; };
                if (!Database::openCentral(Database::centralName(), &t.error)) {
                    t.ok = false;
                } else {
                    CAdoConn conn;
                    const Ids ids = storeIds(conn);
                    const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
                    doc::PurchaseReceipt kind;
                    doc::DocumentSession receipts(doc::purchaseReceipt(), kind);
                    receipts.m_serverDate = QDate::currentDate();
                    for (const QList<Line>& d : makeDocuments(kFreshWarm, spid0, products, seed, lines))
                        post(receipts, ids, d);
                    t.monthRows = -rowsRead(stockmonths::kTable);
                    t.rows = -rowsRead(QString());
                    t.misses = -cacheMisses();
                    t.done.release();
                    for (const QList<Line>& d : makeDocuments(posts, spid0, products, seed + 1, lines)) {
                        t.go.acquire();
                        QElapsedTimer timer;
                        timer.start();
                        const double cpu = threadCpuMs();
                        post(receipts, ids, d);
                        t.cpu += threadCpuMs() - cpu;
                        t.seconds += timer.nsecsElapsed() / 1e9;
                        t.done.release();
                    }
                    t.go.acquire();
                    t.monthRows += rowsRead(stockmonths::kTable);
                    t.rows += rowsRead(QString());
                    t.misses += cacheMisses();
                }
                Database::closeAll();
                t.done.release();
            });
            threads.last()->start();
            t.done.acquire();  // connected and warmed
        }
        for (int d = 0; d <= posts; ++d)
            for (const int i : order) {
                tills[i].go.release();
                tills[i].done.acquire();
            }
        for (QThread* th : threads) {
            th->wait();
            delete th;
        }
        for (const int i : order) {
            Store& s = stores[i];
            const Till& t = tills[i];
            if (!t.ok) {
                std::fprintf(stderr, "%s: posting failed: %s\n", s.name, qPrintable(t.error));
                return 1;
            }
            s.seconds.push_back(t.seconds);
            s.monthRows.push_back(double(t.monthRows) / posts);
            s.rows.push_back(double(t.rows) / posts);
            s.cpu.push_back(t.cpu / posts);
            s.misses.push_back(double(t.misses) / posts);
            const QString read = env.postgres ? QStringLiteral("rows read: months %1, all %2")
                                                    .arg(s.monthRows.back(), 0, 'f', 1).arg(s.rows.back(), 0, 'f', 1)
                                              : QStringLiteral("page cache misses %1").arg(s.misses.back(), 0, 'f', 1);
            std::printf("%-9s round %d  %-10s %7.2f s   %7.1f receipts/s   a receipt: till's processor %5.2f ms, %s\n", qPrintable(e),
                        round + 1, s.name, t.seconds, posts / t.seconds, s.cpu.back(), qPrintable(read));
        }
        std::fflush(stdout);
    }
    prompt::install(nullptr);
    Database::closeAll();
    if (!alone.isEmpty())
        return 0;
    std::vector<double> ratio;
    for (int round = 0; round < rounds; ++round)
        ratio.push_back(stores[1].seconds[size_t(round)] / stores[0].seconds[size_t(round)]);
    const auto [lo, hi] = std::minmax_element(ratio.begin(), ratio.end());
    const auto both = [&](const std::vector<double> Store::*figure) {
        return QStringLiteral("%1 / %2").arg(medianOf(stores[1].*figure), 0, 'f', 2).arg(medianOf(stores[0].*figure), 0, 'f', 2);
    };
    std::printf("%-9s two years / one week: %.1f / %.1f receipts/s (medians), time ratio %.2f (rounds %.2f-%.2f); a receipt: "
                "till's processor %s ms, %s %s\n",
                qPrintable(e), posts / medianOf(stores[1].seconds), posts / medianOf(stores[0].seconds), medianOf(ratio), *lo, *hi,
                qPrintable(both(&Store::cpu)), env.postgres ? "month rows read" : "page cache misses",
                qPrintable(both(env.postgres ? &Store::monthRows : &Store::misses)));
    std::fflush(stdout);
    return 0;
}

// Counter returns on a store with few counter sales against one with a
// hundred times as many (`--only returns`): a return reads what is left of
// its sale, and that read must find the sale's lines by its number, not
// grow with the account's counter-sale lines. Two stores of `--products`
// (2,000) products, each in a database (PostgreSQL) or folder (SQLite,
// under `--folder`) of its own, kept for the next run: "mirl_ret_small"
// with `--sale-lines` (490) counter-sale lines and "mirl_ret_large" with a
// hundred times as many, in 5-line sales of random products (every tenth
// sale with a posted return of one line), written straight into the lines'
// tables, which is all a return reads of them. In each of `--rounds` (5)
// rounds, the stores in turn (the first swapped from round to round): a
// till connects, sells `--posts` (20) 3-line counter sales through the
// counter's checkout, then takes each over as a return and gives all of it
// back (take-over and F3, the receipt question answered "no"), each sale
// and return timed. Printed: the median sale and return a round and store
// (and on PostgreSQL the rows the server read a return), then the medians
// of the rounds: the large store's return over the small one's (held to
// 1.1) and each store's return over its sale (held to 2).
int returnsSmallAndLarge(bench::Env& env)
{
    const QString e = env.engineName();
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "2000").toLongLong();
    sizes.documents = sizes.movements = 0;
    const qint64 smallLines = env.arg("--sale-lines", "490").toLongLong();
    const int posts = env.arg("--posts", "100").toInt();
    const int rounds = env.arg("--rounds", "9").toInt();
    struct Store {
        const char* name;
        qint64 lines;
        std::vector<double> sale, back, rows;  // by round: median ms of a sale and of a return; rows read a return
    };
    Store stores[2] = {{"mirl_ret_small", smallLines, {}, {}, {}}, {"mirl_ret_large", 100 * smallLines, {}, {}, {}}};
    for (Store& s : stores) {
        CAdoConn conn;
        QString error;
        bool reused = false;
        if (!env.openStore(QLatin1String(s.name)) || !storegen::prepare(conn, &error)
            || !storegen::generateOnce(conn, sizes, &reused, &error)) {
            std::fprintf(stderr, "%s: %s\n", s.name, qPrintable(error));
            return 1;
        }
        // The history's counter sales: sale n of 5 lines "LSH-n", every
        // tenth returned by "LTH-n" (one line), all posted.
        const qint64 had = conn.Scalar(Sql("SELECT count(*) FROM dian.djlinshou WHERE userid=:userid AND bianhao LIKE 'LSH-%'")).toLongLong();
        if (had < s.lines) {
            const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
            const QString numbers = env.postgres ? QStringLiteral("SELECT generate_series(%1, %2) AS i")
                                                 : QStringLiteral("WITH RECURSIVE r(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM r "
                                                                  "WHERE i < %2) SELECT i FROM r");
            const QString rows = numbers.arg(had + 1).arg(s.lines);
            // The product of line i: (i * 7919) mod the products, spread over the catalogue.
            const QString product = QStringLiteral("%1 + (i * 7919) % %2").arg(spid0).arg(sizes.products);
            UnitOfWork unit(conn);
            if (!conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.djlinshou (userid, bianhao, spid, shu, jia, jine, ssjine, skjine, "
                                                    "zhaoling, jyshijian, guozang) SELECT :userid, 'LSH-' || ((i - 1) / 5), %1, 1, 2, 2, "
                                                    "10, 10, 0, :t, :g FROM (%2) n")
                                         .arg(product, rows))
                                     .bind("t", QDateTime::currentDateTime())
                                     .bind("g", doc::kPosted))
                || !conn.ExecuteSQL(Sql(QStringLiteral("INSERT INTO dian.djlinshoutui (userid, bianhao, spid, shu, jia, jine, sfjine, fkjine, "
                                                       "zhaoling, jyshijian, guozang, yuandan) SELECT :userid, 'LTH-' || ((i - 1) / 5), %1, 1, "
                                                       "2, 2, 2, 2, 0, :t, :g, 'LSH-' || ((i - 1) / 5) FROM (%2) n WHERE (i - 1) % 50 = 0")
                                            .arg(product, rows))
                                        .bind("t", QDateTime::currentDateTime())
                                        .bind("g", doc::kPosted))
                || !unit.commit()) {
                std::fprintf(stderr, "%s: %s\n", s.name, qPrintable(conn.lastError()));
                return 1;
            }
        }
        const qint64 lines = conn.Scalar(Sql("SELECT count(*) FROM dian.djlinshou WHERE userid=:userid")).toLongLong();
        std::printf("%s: %s: %lld products, %lld counter-sale lines (%s)\n", qPrintable(e), s.name, sizes.products, lines,
                    reused ? "reused" : "made");
        std::fflush(stdout);
    }
    if (bench::storeOnly())
        return 0;
    std::printf("%s: %d 3-line counter sales and their returns a store and round; %d rounds\n", qPrintable(e), posts, rounds);
    Quiet quiet;
    prompt::install(&quiet);
    for (int round = 0; round < rounds; ++round) {
        for (const int i : round % 2 == 0 ? QList<int>{0, 1} : QList<int>{1, 0}) {
            Store& s = stores[i];
            if (!env.openStore(QLatin1String(s.name)) || !setDirectPost(true))
                return 1;
            CAdoConn conn;
            storeIds(conn);  // the sales' store and payment method, made once
            const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
            // Products the first warehouse holds (product i lies in warehouse (i - 1) % W).
            QList<QList<Line>> sales = makeDocuments(posts + 2, 0, sizes.products / sizes.warehouses, quint32(7000 + round), 3);
            for (auto& d : sales)
                for (Line& l : d) {
                    l.spid = spid0 + l.spid * sizes.warehouses;
                    l.qty = 1;
                }
            std::vector<double> sold, back;
            qint64 rows = 0;
            QStringList numbers;
            // The first two of each warm the connection and are not counted.
            for (int d = 0; d < sales.size(); ++d) {
                QElapsedTimer timer;
                timer.start();
                if (!sellAll({sales[d]}, &numbers)) {
                    std::fprintf(stderr, "%s: counter sale failed: %s\n", s.name, qPrintable(quiet.last));
                    return 1;
                }
                if (d >= 2)
                    sold.push_back(timer.nsecsElapsed() / 1e6);
            }
            retail::Counter c(*doc::kindByName(retail::msg::kReturnTitle));
            if (!c.open())
                return 1;
            for (int d = 0; d < numbers.size(); ++d) {
                const qint64 read = d >= 2 && env.postgres ? serverRowsRead() : 0;
                QElapsedTimer timer;
                timer.start();
                doc::Header& h = c.head();
                h.warehouse = storegen::warehouseName(0);
                h.store = kStoreName;
                h.handler = storegen::employeeName(1);
                if (!c.takeOverSale(numbers[d]) || !c.checkout()) {
                    std::fprintf(stderr, "%s: return of %s failed: %s\n", s.name, qPrintable(numbers[d]), qPrintable(quiet.last));
                    return 1;
                }
                if (d >= 2) {
                    back.push_back(timer.nsecsElapsed() / 1e6);
                    if (env.postgres)
                        rows += serverRowsRead() - read;
                }
            }
            s.sale.push_back(medianOf(sold));
            s.back.push_back(medianOf(back));
            s.rows.push_back(double(rows) / posts);
            const QString read = env.postgres ? QStringLiteral(", rows read a return %1").arg(s.rows.back(), 0, 'f', 1) : QString();
            std::printf("%-9s round %d  %-15s a sale %7.2f ms   a return %7.2f ms%s\n", qPrintable(e), round + 1, s.name,
                        s.sale.back(), s.back.back(), qPrintable(read));
            std::fflush(stdout);
        }
    }
    prompt::install(nullptr);
    Database::closeAll();
    std::vector<double> growth;
    for (int round = 0; round < rounds; ++round)
        growth.push_back(stores[1].back[size_t(round)] / stores[0].back[size_t(round)]);
    const auto [lo, hi] = std::minmax_element(growth.begin(), growth.end());
    std::printf("%-9s a return, large / small store: %.2f / %.2f ms (medians), ratio %.2f (rounds %.2f-%.2f)\n", qPrintable(e),
                medianOf(stores[1].back), medianOf(stores[0].back), medianOf(growth), *lo, *hi);
    for (const Store& s : stores)
        std::printf("%-9s %-15s a return / a sale: %.2f / %.2f ms, ratio %.2f%s\n", qPrintable(e), s.name, medianOf(s.back),
                    medianOf(s.sale), medianOf(s.back) / medianOf(s.sale),
                    env.postgres ? qPrintable(QStringLiteral("; rows read a return %1").arg(medianOf(s.rows), 0, 'f', 1)) : "");
    std::fflush(stdout);
    return 0;
}

// A till of one of the stores of `--only stores` (`--till ACCOUNT`), a
// process of its own, since a process acts for one account: started by the
// part, it connects, then answers its lines on stdin. "warm": 20 receipts
// through each writer, not counted; "engine R" or "plain R": round R's
// `--posts` receipts of the account's own products made, "ready", and on
// "go" posted, "done" (or "failed").
int tillOfStore(bench::Env& env)
{
    theApp.m_strUserId = env.arg("--till", QString());
    const int per = env.arg("--posts", "40").toInt();
    const quint32 account = theApp.m_strUserId.toUInt();
    Quiet quiet;
    prompt::install(&quiet);
    const auto answer = [](const char* text) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    };
    bool ok = true;
    {
        CAdoConn conn;
        QString error;
        ok = storegen::prepare(conn, &error);
        if (!ok)
            std::fprintf(stderr, "till %u: %s\n", account, qPrintable(error));
        const Ids ids = storeIds(conn);
        const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
        const qint64 products = conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
        Plain plain(Database::centralName());
        char buffer[64];
        while (ok && std::fgets(buffer, sizeof buffer, stdin)) {
            const QStringList command = QString::fromLatin1(buffer).simplified().split(QLatin1Char(' '));
            const QString writer = command.value(0);
            const int round = command.value(1).toInt();
            if (writer == QLatin1String("warm")) {
                const auto docs = makeDocuments(kFreshWarm, spid0, products, 20 + account);
                ok = postAll(ids, docs);
                for (const auto& d : docs)
                    ok = ok && plain.post(ids, d, QStringLiteral("WS-"));
                answer(ok ? "ready" : "failed");
            } else if (writer == QLatin1String("engine") || writer == QLatin1String("plain")) {
                const auto docs = makeDocuments(per, spid0, products, quint32(900 + 10 * round) + account);
                answer("ready");
                if (!std::fgets(buffer, sizeof buffer, stdin))
                    break;
                if (writer == QLatin1String("engine"))
                    ok = postAll(ids, docs);
                else
                    for (const auto& d : docs)
                        ok = ok && plain.post(ids, d, QStringLiteral("PS%1-").arg(round));
                answer(ok ? "done" : "failed");
            } else {
                break;
            }
            if (!ok)
                std::fprintf(stderr, "till %u: %s failed: %s\n", account, qPrintable(writer), qPrintable(quiet.last));
        }
    }
    prompt::install(nullptr);
    Database::closeAll();
    return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    if (!env.arg("--till", QString()).isEmpty())
        return tillOfStore(env);
    if (env.arg("--only", QString()) == QLatin1String("fresh"))
        return freshStore(env);
    if (env.arg("--only", QString()) == QLatin1String("history"))
        return oldAndYoung(env);
    if (env.arg("--only", QString()) == QLatin1String("returns"))
        return returnsSmallAndLarge(env);
    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "1000000").toLongLong();
    sizes.documents = env.arg("--history", "1000000").toLongLong();
    sizes.movements = env.arg("--movements", "10000000").toLongLong();
    const int n = env.arg("--posts", "400").toInt();
    CAdoConn conn;
    QString error;
    QElapsedTimer gen;
    gen.start();
    // A store already generated in this database (--folder, or the same
    // server) is used as it is.
    const bool generated = storegen::prepare(conn, &error)
                           && conn.Scalar(Sql("SELECT count(*) FROM dian.shangpin WHERE userid=:userid")).toLongLong() >= sizes.products;
    if (!error.isEmpty() || (!generated && !storegen::generate(conn, sizes, &error))) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    Quiet quiet;
    prompt::install(&quiet);
    const qint64 spid0 = conn.Scalar(Sql("SELECT min(spid) FROM dian.shangpin WHERE userid=:userid")).toLongLong();
    Ids ids;
    ids.supplier = conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid").bind("n", storegen::supplierName(1))).toLongLong();
    ids.warehouse = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid").bind("n", storegen::warehouseName(0))).toLongLong();
    ids.employee = conn.Scalar(Sql("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid").bind("n", storegen::employeeName(1))).toLongLong();
    ids.warehouse2 = conn.Scalar(Sql("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid").bind("n", storegen::warehouseName(1))).toLongLong();
    ids.customer = conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND userid=:userid").bind("n", storegen::customerName(1))).toLongLong();
    // The sales' store and payment method, made once.
    ids.store = conn.Scalar(Sql("SELECT did FROM dian.dian WHERE ming=:n AND userid=:userid").bind("n", QStringLiteral("总店"))).toLongLong();
    if (ids.store == 0)
        ids.store = conn.Insert(QStringLiteral("dian.dian"), {{"userid", 0}, {"ming", QStringLiteral("总店")}}, QStringLiteral("did"));
    conn.ExecuteSQL(Sql("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (:userid, :f) ON CONFLICT DO NOTHING").bind("f", kCash));
    const QString e = env.engineName();
    std::printf("%s: %lld products, %lld journal rows, %lld movements (generated in %.0f s); %d documents of %d lines per measurement\n",
                qPrintable(e), sizes.products, sizes.documents, sizes.movements, gen.elapsed() / 1000.0, n, kLines);

    // --only count,receipts,transfers,payments,counter,settle,parallel,stores: those parts alone.
    const QStringList only = env.arg("--only", QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto want = [&](const char* part) { return only.isEmpty() || only.contains(QLatin1String(part)); };
    const auto failed = [&](const char* what) {
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(quiet.last));
        return 1;
    };
    // Documents of products the first warehouse holds (product i lies in
    // warehouse (i - 1) % W), `lines` lines of 1 to `most` units each.
    const qint64 held = sizes.products / sizes.warehouses;
    const auto heldDocuments = [&](int docs, quint32 seed, int lines, int most) {
        auto list = makeDocuments(docs, 0, held, seed, lines);
        QRandomGenerator rnd(seed);
        for (auto& doc : list) {
            for (Line& l : doc) {
                l.spid = spid0 + l.spid * sizes.warehouses;
                l.qty = 1 + rnd.bounded(most);
            }
            std::sort(doc.begin(), doc.end(), [](const Line& a, const Line& b) { return a.spid < b.spid; });
        }
        return list;
    };
    constexpr int kRounds = 5;
    const int per = std::max(1, n / kRounds);
    std::vector<std::vector<double>> t;

    if (want("count")) {
        // Stocktakings of the first warehouse: distinct products it holds,
        // counted 0 to 40 at a price of 1 to 50.
        const int lines = env.arg("--count-lines", "5000").toInt();
        QRandomGenerator rnd(41);
        const auto counts = [&] {
            QSet<qint64> chosen;
            QList<Line> list;
            while (list.size() < std::min<qint64>(lines, held)) {
                const qint64 spid = spid0 + qint64(rnd.bounded(quint32(held))) * sizes.warehouses;
                if (!chosen.contains(spid)) {
                    chosen.insert(spid);
                    list << Line{spid, double(rnd.bounded(41)), money::round2(1 + rnd.bounded(4900) / 100.0)};
                }
            }
            std::sort(list.begin(), list.end(), [](const Line& a, const Line& b) { return a.spid < b.spid; });
            return list;
        };
        const auto booksOf = [&](const QList<Line>& list) {
            QList<PlainCount::Book> books;
            for (const Line& l : list) {
                const CRecordset r = conn.GetRecordSet(Sql("SELECT kucun, zonge FROM dian.ckkucun WHERE spid=:s AND ckid=:c AND userid=:userid")
                                                           .bind("s", l.spid).bind("c", ids.warehouse));
                books << PlainCount::Book{r.toDouble("kucun"), r.toDouble("zonge")};
            }
            return books;
        };
        PlainCount plainCount(Database::centralName());
        const auto warmCount = counts();
        countAll(ids, warmCount.mid(0, 200));
        plainCount.post(ids, warmCount.mid(200, 200), booksOf(warmCount.mid(200, 200)), "WC-");
        constexpr int kCountRounds = 3;
        if (!inRounds(kCountRounds,
                      {[&](int r) {
                           const auto list = counts();
                           const auto books = booksOf(list);
                           return timed([&] { return plainCount.post(ids, list, books, QStringLiteral("PC%1-").arg(r)); });
                       },
                       [&](int) {
                           const auto list = counts();
                           return timed([&] { return countAll(ids, list); });
                       }},
                      &t))
            return failed("stocktaking");
        std::printf("%s: stocktakings of %d lines, %d rounds\n", qPrintable(e), lines, kCountRounds);
        report(e, "stocktaking engine / plain writer", lines, t[1], t[0], "lines/s");
    }

    if (want("receipts")) {
        Plain plain(Database::centralName());
        SetBased set(Database::centralName());
        PlainSale plainSale(Database::centralName());
        // Warm every path (statement caches, pages) before measuring.
        const auto warm = makeDocuments(50, spid0, sizes.products, 7);
        postAll(ids, warm);
        postSales(ids, warm);
        for (const auto& d : warm)
            plain.post(ids, d, "W-") && set.post(ids, d, "V-") && plainSale.post(ids, d, "U-");
        const std::function<QList<QList<Line>>(quint32)> docs = [&](quint32 seed) {
            return makeDocuments(per, spid0, sizes.products, seed);
        };
        const QString sale = QStringLiteral("销售单");
        confirmAll(doc::purchaseReceipt().name, warm.mid(0, 10), enterReceipt);
        confirmAll(sale, warm.mid(10, 10), enterSale);
        std::vector<double> receiptAlone, saleAlone;  // the confirms' own seconds, a round
        if (!inRounds(kRounds,
                      {[&](int r) { return timedEach(docs(100 + r), [&](const QList<Line>& d) { return plain.post(ids, d, QStringLiteral("P%1-").arg(r)); }); },
                       [&](int r) { return timedEach(docs(100 + r), [&](const QList<Line>& d) { return set.post(ids, d, QStringLiteral("S%1-").arg(r)); }); },
                       [&](int r) {
                           const auto list = docs(100 + r);
                           return timed([&] { return postAll(ids, list); });
                       },
                       screenWork<QList<Line>>(doc::purchaseReceipt().name, [&](int r) { return docs(200 + r); }, enterReceipt, &receiptAlone),
                       [&](int r) { return timedEach(docs(300 + r), [&](const QList<Line>& d) { return plainSale.post(ids, d, QStringLiteral("R%1-").arg(r)); }); },
                       [&](int r) {
                           const auto list = docs(300 + r);
                           return timed([&] { return postSales(ids, list); });
                       },
                       screenWork<QList<Line>>(sale, [&](int r) { return docs(300 + r); }, enterSale, &saleAlone)},
                      &t))
            return failed("posting");
        report(e, "posting engine / plain writer", per, t[2], t[0]);
        report(e, "posting engine / set-based script", per, t[2], t[1]);
        report(e, "screen confirm / plain writer", per, t[3], t[0]);
        report(e, "screen confirm, placing left out / plain writer", per, receiptAlone, t[0]);
        report(e, "sales posting engine / plain sales writer", per, t[5], t[4]);
        report(e, "sale screen confirm / plain sales writer", per, t[6], t[4]);
        report(e, "sale screen confirm, placing left out / plain sales writer", per, saleAlone, t[4]);
    }

    if (want("transfers")) {
        // Transfers out of the first warehouse of the products it holds, one unit a line.
        PlainTransfer plainTransfer(Database::centralName());
        // The goods the three writers move brought in first (not timed),
        // enough for what earlier sales and counter runs took below 0 too.
        for (int r = -1; r < kRounds; ++r) {
            auto in = r < 0 ? heldDocuments(50, 8, kLines, 1) : heldDocuments(per, 300 + r, kLines, 1);
            for (auto& d : in)
                for (Line& l : d)
                    l.qty = 10000;
            if (!postAll(ids, in))
                return failed("bringing in the goods to transfer");
        }
        const auto warmTransfers = heldDocuments(50, 8, kLines, 1);
        transferAll(ids, warmTransfers);
        for (const auto& d : warmTransfers)
            plainTransfer.post(ids, d, "WT-");
        confirmAll(doc::stockTransfer().name, warmTransfers.mid(0, 10), enterTransfer);
        std::vector<double> transferAlone;
        if (!inRounds(kRounds,
                      {[&](int r) {
                           return timedEach(heldDocuments(per, 300 + r, kLines, 1),
                                            [&](const QList<Line>& d) { return plainTransfer.post(ids, d, QStringLiteral("PT%1-").arg(r)); });
                       },
                       [&](int r) {
                           const auto list = heldDocuments(per, 300 + r, kLines, 1);
                           return timed([&] { return transferAll(ids, list); });
                       },
                       screenWork<QList<Line>>(doc::stockTransfer().name, [&](int r) { return heldDocuments(per, 300 + r, kLines, 1); },
                                               enterTransfer, &transferAlone)},
                      &t))
            return failed("transfer");
        report(e, "transfer engine / plain writer", per, t[1], t[0]);
        report(e, "transfer screen confirm / plain writer", per, t[2], t[0]);
        report(e, "transfer screen confirm, placing left out / plain writer", per, transferAlone, t[0]);
    }

    if (want("payments")) {
        // 3-line payments to one partner over three expense accounts.
        makePaymentAccounts(conn);
        // A 3-line payment posts about five times as fast as a 10-line
        // receipt: five times as many a round keep the rounds as long, and
        // as little at the mercy of a moment's load.
        const int payments = per * 5;
        PlainPayment plainPayment(Database::centralName());
        const auto warmPayments = makePayments(50, 9);
        payAll(ids, warmPayments);
        for (const auto& d : warmPayments)
            plainPayment.post(ids, d, "WP-");
        confirmAll(doc::partnerPayment().name, warmPayments.mid(0, 10), enterPayment);
        std::vector<double> paymentAlone;
        if (!inRounds(kRounds,
                      {[&](int r) {
                           return timedEach(makePayments(payments, 400 + r),
                                            [&](const QList<double>& d) { return plainPayment.post(ids, d, QStringLiteral("PP%1-").arg(r)); });
                       },
                       [&](int r) {
                           const auto list = makePayments(payments, 400 + r);
                           return timed([&] { return payAll(ids, list); });
                       },
                       screenWork<QList<double>>(doc::partnerPayment().name, [&](int r) { return makePayments(payments, 400 + r); },
                                                 enterPayment, &paymentAlone)},
                      &t))
            return failed("payment");
        report(e, "payment engine (3 lines) / plain writer", payments, t[1], t[0]);
        report(e, "payment screen confirm (3 lines) / plain writer", payments, t[2], t[0]);
        report(e, "payment screen confirm, entry left out / plain writer", payments, paymentAlone, t[0]);
    }

    if (want("counter")) {
        // 5-line counter sales to walk-in customers, posted at once.
        constexpr int kCounterLines = 5;
        if (!setDirectPost(true))
            return 1;
        PlainCounterSale plainCounter(Database::centralName());
        const auto warmSales = heldDocuments(50, 11, kCounterLines, 3);
        if (!sellAll(warmSales))
            return failed("counter sale");
        for (const auto& d : warmSales)
            plainCounter.post(ids, d, "WL-");
        if (!inRounds(kRounds,
                      {[&](int r) {
                           return timedEach(heldDocuments(per, 500 + r, kCounterLines, 3),
                                            [&](const QList<Line>& d) { return plainCounter.post(ids, d, QStringLiteral("PL%1-").arg(r)); });
                       },
                       [&](int r) {
                           const auto list = heldDocuments(per, 500 + r, kCounterLines, 3);
                           return timed([&] { return sellAll(list); });
                       }},
                      &t))
            return failed("counter sale");
        report(e, "counter checkout (5 lines) / plain writer", per, t[1], t[0], "sales/s");
    }

    if (want("settle")) {
        // Kept 3-line counter sales, settled as the list settles them
        // (unsettled::settleSales), against the plain settlement of other
        // sales kept alike. Keeping them is not timed.
        const int sales = env.arg("--settle", "1000").toInt();
        constexpr int kSettleRounds = 3;
        if (!setDirectPost(false))
            return 1;
        const auto keep = [&](quint32 seed, int count, QStringList* numbers) {
            return sellAll(heldDocuments(count, seed, 3, 3), numbers);
        };
        PlainSettlement plainSettle(Database::centralName());
        QStringList warmKept;
        if (!keep(12, 100, &warmKept))
            return failed("keeping a sale");
        unsettled::settleSales(warmKept.mid(0, 50));
        for (const QString& number : warmKept.mid(50))
            plainSettle.settle(number);
        const bool ok = inRounds(kSettleRounds,
                                 {[&](int r) {
                                      QStringList kept;
                                      if (!keep(600 + r, sales, &kept))
                                          return -1.0;
                                      return timedEach(kept, [&](const QString& number) { return plainSettle.settle(number); });
                                  },
                                  [&](int r) {
                                      QStringList kept;
                                      if (!keep(700 + r, sales, &kept))
                                          return -1.0;
                                      return timed([&] {
                                          const unsettled::SettleRun run = unsettled::settleSales(kept);
                                          return run.settled.size() == kept.size();
                                      });
                                  }},
                                 &t);
        setDirectPost(true);
        if (!ok)
            return failed("settlement");
        std::printf("%s: settling %d kept sales of 3 lines, %d rounds\n", qPrintable(e), sales, kSettleRounds);
        report(e, "settlement of kept sales / plain writer", sales, t[1], t[0], "sales/s");
    }

    if (want("parallel")) {
        // Four connections, each posting its own quarter of the products:
        // four tills, each buying from its own supplier with its own
        // handler (a partner's balance and a handler's figures are one row
        // each, which every posting for them holds to its commit), and the
        // same four all buying from one supplier.
        constexpr int kThreads = 4;
        const qint64 quarter = sizes.products / kThreads;
        const auto part = [&](int i) { return makeDocuments(n / kThreads, spid0 + i * quarter, quarter, 10 + i); };
        const QList<Ids> tills = tillsOf(conn, ids, kThreads);
        if (tills.isEmpty())
            return failed("four suppliers and handlers");
        // Every part's first document warms its session and connection and
        // is not counted, on one connection as on four (parallel()).
        turnfigures::install();
        const int each = n / kThreads;
        double single = 0;
        for (int i = 0; i < kThreads && single >= 0; ++i) {
            QElapsedTimer t;
            single = postAll(tills[i], part(i), QString(), [&] { t.start(); turnfigures::start(Database::centralName()); })
                ? single + t.nsecsElapsed() / 1e9 : -1;
            turnfigures::stop(Database::centralName());
        }
        turnfigures::print("1 till", kThreads * (each - 1));
        const double four = parallel(kThreads, [&](int i, const QString& name, const Warmed& warmed) {
            return postAll(tills[i], part(i), name, warmed);
        });
        turnfigures::print("4 tills", kThreads * (each - 1));
        // Two tills, each posting two of the four parts in turn.
        const double two = parallel(2, [&](int i, const QString& name, const Warmed& warmed) {
            return postAll(tills[i], part(i), name, warmed) && postAll(tills[i + 2], part(i + 2), name);
        });
        turnfigures::print("2 tills", kThreads * each - 2);
        const double fourOneSupplier = parallel(kThreads, [&](int i, const QString& name, const Warmed& warmed) {
            return postAll(ids, part(i), name, warmed);
        });
        turnfigures::print("4 tills of one supplier", kThreads * (each - 1));
        const double plainFour = parallel(kThreads, [&](int i, const QString& name, const Warmed& warmed) {
            Plain p(name);
            const auto docs = part(i);
            for (const auto& d : docs) {
                if (!p.post(tills[i], d, QStringLiteral("Q%1-").arg(i)))
                    return false;
                if (&d == &docs.first())
                    warmed();
            }
            return true;
        });
        turnfigures::print("plain writer on 4", kThreads * (each - 1));
        if (single < 0 || two < 0 || four < 0 || fourOneSupplier < 0 || plainFour < 0) {
            std::fprintf(stderr, "parallel posting failed: %s\n", qPrintable(quiet.last));
            return 1;
        }
        const int m = n / kThreads * kThreads - kThreads;
        rate(e, "posting engine, 2 connections / 1 connection", m, two, single);
        rate(e, "posting engine, 4 connections / 1 connection", m, four, single);
        rate(e, "posting engine, 4 connections of one supplier / 1 connection", m, fourOneSupplier, single);
        rate(e, "posting engine, 4 connections / plain writer, 4", m, four, plainFour);
    }
    if (want("stores")) {
        // Four tills of four stores at once: each a store account of its own
        // on the same database (products, warehouses, partners, handlers
        // and history of its own, a quarter of the sizes above), each till
        // a process of its own (a process acts for one account), posting
        // 10-line receipts of its store's products through the engine,
        // against the same receipts by the plain writer on the same four
        // connections. The clock runs from "go" to the last till's end.
        constexpr int kStores = 4;
        constexpr int kFirstStore = 2;  // the accounts after the store above
        storegen::Sizes quarter = sizes;
        quarter.products = std::max<qint64>(1, sizes.products / kStores);
        quarter.documents = sizes.documents / kStores;
        quarter.movements = sizes.movements / kStores;
        for (int i = 0; i < kStores; ++i) {
            theApp.m_strUserId = QString::number(kFirstStore + i);
            CAdoConn store;
            bool reused = false;
            if (!storegen::generateOnce(store, quarter, &reused, &error)) {
                theApp.m_strUserId = QStringLiteral("1");
                std::fprintf(stderr, "store %d: %s\n", kFirstStore + i, qPrintable(error));
                return 1;
            }
        }
        theApp.m_strUserId = QStringLiteral("1");
        std::vector<std::unique_ptr<QProcess>> tills;
        // A till's next line; empty when it ended or said nothing for 10 minutes.
        const auto answer = [](QProcess& p) {
            while (!p.canReadLine())
                if (!p.waitForReadyRead(600000))
                    return QByteArray();
            return p.readLine().trimmed();
        };
        const auto tell = [](QProcess& p, const QByteArray& line) {
            p.write(line + '\n');
            p.waitForBytesWritten();
        };
        for (int i = 0; i < kStores; ++i) {
            auto& p = tills.emplace_back(std::make_unique<QProcess>());
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--engine"), e, QStringLiteral("--folder"), env.root, QStringLiteral("--till"),
                      QString::number(kFirstStore + i), QStringLiteral("--posts"), QString::number(per)});
            if (!p->waitForStarted())
                return failed("starting a till");
            tell(*p, "warm");
        }
        for (auto& p : tills)
            if (answer(*p) != "ready")
                return failed("a till's first receipts");
        // All four at once: each gets its round's receipts ready, then they go together.
        const auto atOnce = [&](const char* writer) -> Work {
            return [&, writer](int r) {
                for (auto& p : tills)
                    tell(*p, QByteArray(writer) + ' ' + QByteArray::number(r));
                for (auto& p : tills)
                    if (answer(*p) != "ready")
                        return -1.0;
                QElapsedTimer t;
                t.start();
                for (auto& p : tills)
                    tell(*p, "go");
                bool ok = true;
                for (auto& p : tills)
                    ok = answer(*p) == "done" && ok;
                return ok ? t.nsecsElapsed() / 1e9 : -1.0;
            };
        };
        const bool ok = inRounds(kRounds, {atOnce("plain"), atOnce("engine")}, &t);
        for (auto& p : tills) {
            tell(*p, "quit");
            p->waitForFinished();
        }
        if (!ok)
            return failed("four stores' tills");
        std::printf("%s: %d stores of %lld products, %lld journal rows, %lld movements; a till each, %d receipts a till and round\n",
                    qPrintable(e), kStores, quarter.products, quarter.documents, quarter.movements, per);
        report(e, "4 stores' tills at once: engine / plain writer, 4", kStores * per, t[1], t[0]);
    }
    if (want("limits")) {
        const QList<Ids> tills = tillsOf(conn, ids, 4);
        if (tills.isEmpty())
            return failed("four tills' partners and handlers");
        makePaymentAccounts(conn);
        if (!setDirectPost(true))
            return 1;
        const QStringList kinds = env.arg("--kinds", "receipt,sale,counter,payment").split(QLatin1Char(','), Qt::SkipEmptyParts);
        QList<int> connections;
        for (const QString& c : env.arg("--connections", "1,4").split(QLatin1Char(','), Qt::SkipEmptyParts))
            connections << c.toInt();
        const QStringList writers = env.arg("--writers", "engine,screen").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!limitsRound(e, tills, {spid0, held, sizes.warehouses}, kinds, n, env.arg("--round", "0").toInt(), connections, writers))
            return failed("limits round");
    }
    prompt::install(nullptr);
    Database::closeAll();
    return 0;
}
