/*
 * Keeps a store's opening stock, partner balances and account amounts while its books are closed,
 * and turns the opening stock into current stock when they are opened. The three editor saves test
 * the right and the closed books first, then the typed figures and the rows they refer to, and
 * write last, in one unit with its log line. openBooks runs a unit of its own, because it must
 * tell a lost race from a failure. The text functions serve the editors' arithmetic while figures
 * are typed and share one lenient reading of numbers; the saves read strictly through readFigure.
 */
#include "masterdata/OpeningBalances.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace opening {

namespace {

// The key of the switch's row in dian.tishi. The test, the delete and the insert share it, so a
// changed text would leave rows stored under the old one unread.
const QString kLastRecord = QStringLiteral("上次期初记录");
const QString kCustomer = QStringLiteral("客户");

// The queries passed in select the constant 1, so a valid result can only mean that a row was
// found.
bool exists(CAdoConn& conn, const Sql& sql) { return conn.Scalar(sql).isValid(); }

// Lets a failing step hand over the connection's error text and leave the unit in a single return.
bool fail(CAdoConn& conn, QString* err)
{
    *err = conn.lastError();
    return false;
}

// One save of an opening figure as a unit: its statements, then the
// operation log line when there is one. A failure rolls it back and is shown.
bool saveUnit(CAdoConn& conn, const QString& logText, const std::function<bool(QString*)>& statements)
{
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        if (!statements(err))
            return false;
        // The log line is written inside the unit, so a failed log write also undoes the figures.
        // An empty text skips the log and counts as success, as setLastRecordSwitch needs.
        return logText.isEmpty() || operationlog::write(logText, err);
    }, &error);
    if (!ok)
        prompt::info(error);
    return ok;
}

// A typed opening figure as its column keeps it: empty counts as 0, any
// other text must be a number; a refusal names the field.
bool readFigure(const QString& text, int decimals, const QString& field, double* v)
{
    *v = 0;
    // Blank text leaves here with the 0 set above, before the parser could refuse it.
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    *v = money::roundTo(money::parse(text, &ok), decimals);
    // The rounded value is already in *v at this point, so callers must go by the return value and
    // drop the figure on false.
    if (!ok)
        prompt::warning(money::notANumber(field), kErrorCaption);
    return ok;
}

}  // namespace

// The opening figures may change only while the books are closed.
bool stillClosed(CAdoConn& conn, const QString& refusal)
{
    bool known = false;
    const bool open = books::areOpen(conn, &known);
    // A test that could not be made counts as a refusal, so a database error is not taken for
    // closed books.
    if (!known) {
        prompt::error(conn.lastError());
        return false;
    }
    if (open) {
        prompt::warning(refusal);
        return false;
    }
    return true;
}

// Shows a message itself for each result but Refused, so a caller needs the result only to decide
// what to do next. The test for products comes before the test for open books: a store without
// products gets NoProducts in either state.
OpenResult openBooks(CAdoConn& conn, const std::function<void(bool)>& busy)
{
    if (!rights::check(kFnOpenBooks, rights::Operate))
        return OpenResult::Refused;
    if (!exists(conn, Sql("SELECT 1 FROM dian.shangpin WHERE userid=:userid"))) {
        prompt::warning(kNoProducts);
        return OpenResult::NoProducts;
    }
    // The postings' test: a row without the open mark opens now, so that a
    // store the postings refuse can always be opened.
    if (books::areOpen(conn)) {
        prompt::warning(kAlreadyOpen);
        return OpenResult::AlreadyOpen;
    }
    // Carries the reason for a false return out of the unit, since a lost race and a failed
    // statement both end it with false.
    bool raced = false;
    QString error;
    // An empty function is allowed, as the default argument passes one, so both calls of busy are
    // guarded.
    if (busy)
        busy(true);
    const bool ok = runUnit(conn, [&](QString* err) {
        // Set anew whenever the unit's body starts, so that the flag speaks of the latest run
        // only.
        raced = false;
        // A second computer may have opened since the test above.
        if (books::areOpen(conn)) {
            raced = true;
            return false;
        }
        // Two computers opening at once: the second finds the mark set after
        // the first's commit, updates nothing and meets the unique account key.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.kaizhang SET kai=:k WHERE kai<>:k AND userid=:userid").bind("k", books::kOpenMark)))
            return fail(conn, err);
        // No row changed means that the account has no flag row yet or that its row already bears
        // the mark. The insert settles which: it adds the missing row, or fails on the existing
        // one and ends the unit.
        if (conn.numRowsAffected() == 0
            && conn.Insert("dian.kaizhang", {{"userid", conn.userId()}, {"kai", books::kOpenMark}}, "id") <= 0)
            return fail(conn, err);
        // Cleared first, so that the inserts below replace current stock instead of adding to it.
        // For example, 10 pieces worth 50 in one warehouse and 5 worth 40 in another become 15
        // worth 90 overall. The unit cost is then the one in qckucun, or 90 / 15 = 6 where the
        // product has no row there. The UNION drops duplicates, so a product found in both opening
        // tables still gives one row.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.kucun WHERE userid=:userid"))
            || !conn.ExecuteSQL(Sql("DELETE FROM dian.ckkucun WHERE userid=:userid")))
            return fail(conn, err);
        // The product's quantity and value are the sums of its warehouse rows
        // so that ckkucun adds up to kucun; its unit cost is the one entered.
        // A product with warehouse rows but no overall row still gets one.
        if (!conn.ExecuteSQL(Sql(
                "INSERT INTO dian.kucun(userid,spid,kucun,jia,zonge) "
                "SELECT p.userid, p.spid, COALESCE(s.kucun,0), "
                "COALESCE(q.jia, CASE WHEN s.kucun<>0 THEN s.zonge/s.kucun ELSE 0 END), COALESCE(s.zonge,0) "
                "FROM (SELECT userid, spid FROM dian.qckucun WHERE userid=:userid "
                "      UNION SELECT userid, spid FROM dian.qcckkucun WHERE userid=:userid) p "
                "LEFT JOIN (SELECT userid, spid, SUM(kucun) AS kucun, SUM(zonge) AS zonge FROM dian.qcckkucun "
                "           WHERE userid=:userid GROUP BY userid, spid) s ON s.userid=p.userid AND s.spid=p.spid "
                "LEFT JOIN dian.qckucun q ON q.userid=p.userid AND q.spid=p.spid "
                "ORDER BY p.spid")))
            return fail(conn, err);
        // Warehouse rows are copied unchanged. A product with an overall opening row but no
        // warehouse row gets nothing here and stands in kucun with quantity and value 0, so the
        // two tables still agree.
        if (!conn.ExecuteSQL(Sql("INSERT INTO dian.ckkucun(userid,spid,ckid,kucun,jia,zonge) "
                                 "SELECT userid, spid, ckid, kucun, jia, zonge FROM dian.qcckkucun "
                                 "WHERE userid=:userid ORDER BY qcckid")))
            return fail(conn, err);
        return operationlog::write(kLogOpenBooks, err);
    }, &error);
    // Ends the wait before any message below is shown. No return lies between busy(true) and this
    // call outside the unit's own body.
    if (busy)
        busy(false);
    // Must come before the test of ok: a lost race also makes ok false, but the unit's body set no
    // error text for it.
    if (raced) {
        prompt::warning(kAlreadyOpen);
        return OpenResult::AlreadyOpen;
    }
    if (!ok) {
        prompt::info(error);
        return OpenResult::Failed;
    }
    prompt::info(kOpened, kOpenedCaption);
    return OpenResult::Opened;
}

// Hands only the numeric start of the text to the parser: "12.5kg" counts as 12.5, "1,234" as 1
// because the comma ends the match, and "abc" as 0.
double leadingNumber(const QString& text)
{
    // Takes an optional sign, then digits with an optional fraction or a fraction alone such as
    // ".5". The exponent counts only when digits follow it, so "1e" is read as 1. Being static,
    // the pattern is built once.
    static const QRegularExpression lead(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const auto m = lead.match(text);
    return m.hasMatch() ? money::parse(m.captured(0)) : 0.0;  // never "inf"
}

// Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3". Very large values come out
// with an exponent, which leadingNumber can read back.
QString numberText(double v)
{
    if (v == 0)
        return QStringLiteral("0");  // also -0
    return QString::number(v, 'g', 15);
}

// The product is not rounded to the amount's decimals here; that happens when saveStock reads the
// text.
QString amountFor(const QString& quantity, const QString& price)
{
    return numberText(leadingNumber(price) * leadingNumber(quantity));
}

// The test for 0 keeps a division by zero out of the editor. 10 over a quantity of 3 shows as
// 3.33333333333333 and is rounded to the price's decimals only on saving.
QString priceFor(const QString& quantity, const QString& amount)
{
    const double q = leadingNumber(quantity);
    return q == 0 ? QStringLiteral("0") : numberText(leadingNumber(amount) / q);
}

// Writes the warehouse row first and then works out the product's row from all its warehouse rows
// as read back, so the new figures are part of the sums. The three figures are stored as entered;
// the amount is not recalculated from quantity and price.
bool saveStock(CAdoConn& conn, qint64 qckcid, qint64 spid, qint64 ckid, StockFigures f)
{
    if (!rights::check(kFnStock, rights::Operate) || !stillClosed(conn, kStockFrozen))
        return false;
    double kucun = 0, jia = 0, zonge = 0;
    // Stops at the first figure refused, so one message appears even when several texts are wrong.
    if (!readFigure(f.kucun, money::kQuantityDecimals, kStockQuantityField, &kucun)
        || !readFigure(f.jia, money::kPriceDecimals, kStockPriceField, &jia)
        || !readFigure(f.zonge, money::kAmountDecimals, kStockAmountField, &zonge))
        return false;
    // Both ids must belong to the same row. The warehouse figures are written by spid and the
    // totals by qckcid, so a mismatched pair would put one product's sums on another's row.
    if (!exists(conn, Sql("SELECT 1 FROM dian.qckucun WHERE qckcid=:id AND spid=:spid AND userid=:userid")
                          .bind("id", qckcid)
                          .bind("spid", spid))) {
        prompt::plain(kNoRecord);
        return false;
    }
    // Without a warehouse min() gives NULL, which reads as 0. An id that the account does not have
    // is set to 0 as well, so the one test below refuses both cases.
    if (ckid == 0)
        ckid = conn.Scalar(Sql("SELECT min(ckid) FROM dian.cangku WHERE userid=:userid")).toLongLong();
    else if (!exists(conn, Sql("SELECT 1 FROM dian.cangku WHERE ckid=:ck AND userid=:userid").bind("ck", ckid)))
        ckid = 0;
    if (ckid == 0) {
        prompt::warning(kNoWarehouse);
        return false;
    }
    return saveUnit(conn, kLogStock, [&](QString* err) {
        // Lock the product's row first: two editors of one product queue here.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qckucun SET kucun=kucun WHERE qckcid=:id AND userid=:userid").bind("id", qckcid)))
            return fail(conn, err);
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qcckkucun SET kucun=:k, jia=:j, zonge=:z "
                                 "WHERE spid=:spid AND ckid=:ck AND userid=:userid")
                                 .bind("k", kucun).bind("j", jia).bind("z", zonge)
                                 .bind("spid", spid).bind("ck", ckid)))
            return fail(conn, err);
        // No row updated means that the product is new in this warehouse. The lock taken above
        // keeps two editors from both finding that and adding the row twice.
        if (conn.numRowsAffected() == 0
            && conn.Insert("dian.qcckkucun",
                           {{"userid", conn.userId()}, {"spid", spid}, {"ckid", ckid}, {"kucun", kucun}, {"jia", jia},
                            {"zonge", zonge}},
                           "qcckid") <= 0)
            return fail(conn, err);
        // With 10 worth 50 and 5 worth 40 the product gets 15, 90 and a unit cost of 6. With 5
        // worth 20 and -5 worth -15 it gets quantity 0, value 5 and unit cost 0, the division
        // being skipped.
        double sumKucun = 0, sumZonge = 0, onlyJia = 0;
        int rows = 0;
        if (!conn.ForEach(Sql("SELECT kucun, jia, zonge FROM dian.qcckkucun WHERE spid=:spid AND userid=:userid")
                              .bind("spid", spid),
                          [&](const QSqlRecord& r) {
                              ++rows;
                              sumKucun += money::round4(r.value(0).toDouble());
                              // Overwritten by each row, so it means something only when exactly
                              // one row was read.
                              onlyJia = r.value(1).toDouble();
                              sumZonge += r.value(2).toDouble();
                              return true;
                          }))
            return fail(conn, err);
        // Quantity and value are always the sums, so that the warehouses add
        // up to the product even when the quantities cancel out.
        const double avg = rows == 1 ? onlyJia : (sumKucun != 0 ? money::round6(sumZonge / sumKucun) : 0.0);
        // The sums are rounded again because adding doubles can bring back stray digits.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qckucun SET kucun=:k, jia=:j, zonge=:z WHERE qckcid=:id AND userid=:userid")
                                 .bind("k", money::round4(sumKucun)).bind("j", avg).bind("z", money::round2(sumZonge)).bind("id", qckcid)))
            return fail(conn, err);
        return true;
    });
}

// Without another row the defaults of StockFigures stay: quantity 1, cost and amount 0. The
// figures are that product's overall ones, not those of one warehouse.
StockFigures lastFigures(CAdoConn& conn, qint64 qckcid)
{
    StockFigures f;
    conn.ForEach(Sql("SELECT kucun, jia, zonge FROM dian.qckucun WHERE qckcid<>:id AND userid=:userid ORDER BY qckcid DESC")
                     .bind("id", qckcid),
                 [&](const QSqlRecord& r) {
                     f.kucun = numberText(r.value(0).toDouble());
                     f.jia = numberText(r.value(1).toDouble());
                     f.zonge = numberText(r.value(2).toDouble());
                     // Ends the reading after the first row, which the descending order makes the
                     // newest.
                     return false;
                 });
    return f;
}

// The row's presence alone is the switch; its caozuo value is not looked at.
bool lastRecordSwitch(CAdoConn& conn)
{
    return exists(conn, Sql("SELECT 1 FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kLastRecord));
}

bool setLastRecordSwitch(CAdoConn& conn, bool on)
{
    return saveUnit(conn, QString(), [&](QString* err) {
        // Deleting in both cases means that switching on twice still leaves a single row.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kLastRecord)))
            return fail(conn, err);
        if (on && conn.Insert("dian.tishi", {{"userid", conn.userId()}, {"lei", kLastRecord}, {"caozuo", "0"}}, "tsid") <= 0)
            return fail(conn, err);
        return true;
    });
}

bool savePartner(CAdoConn& conn, qint64 qcysfid, const QString& amount, const QString& settled)
{
    if (!rights::check(kFnPartners, rights::Operate) || !stillClosed(conn, kPartnersFrozen))
        return false;
    // Stays 0 when no row is read, so 0 serves as "not found" below; partner 0 is thereby refused
    // too.
    qint64 dwid = 0;
    QString lei;
    conn.ForEach(Sql("SELECT a.dwid, b.lei FROM dian.qcdanwei a JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                     "WHERE a.qcysfid=:id AND a.userid=:userid")
                     .bind("id", qcysfid),
                 [&](const QSqlRecord& r) {
                     dwid = r.value(0).toLongLong();
                     lei = r.value(1).toString();
                     return false;
                 });
    if (dwid == 0) {
        prompt::plain(kNoRecord);
        return false;
    }
    const bool customer = lei == kCustomer;
    // Both tables use the same column names, so one SET text serves both updates. The pair of the
    // other kind is left as it was.
    const QString set = customer ? QStringLiteral("yshou=:a, yshoud=:s") : QStringLiteral("yfu=:a, yfud=:s");
    double a = 0, s = 0;
    if (!readFigure(amount, money::kAmountDecimals, customer ? kCustomerAmountField : kSupplierAmountField, &a)
        || !readFigure(settled, money::kAmountDecimals, customer ? kCustomerSettledField : kSupplierSettledField, &s))
        return false;
    return saveUnit(conn, kLogPartner, [&](QString* err) {
        // The two rows go by different keys: the opening row by qcysfid, the partner's own row by
        // the dwid read above.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qcdanwei SET " + set + " WHERE qcysfid=:id AND userid=:userid")
                                 .bind("a", a).bind("s", s).bind("id", qcysfid))
            || !conn.ExecuteSQL(Sql("UPDATE dian.danwei SET " + set + " WHERE dwid=:id AND userid=:userid")
                                    .bind("a", a).bind("s", s).bind("id", dwid)))
            return fail(conn, err);
        return true;
    });
}

bool hasPartnerRow(CAdoConn& conn, qint64 qcysfid)
{
    return exists(conn, Sql("SELECT 1 FROM dian.qcdanwei WHERE qcysfid=:id AND userid=:userid").bind("id", qcysfid));
}

// For '收入冲账' both "50" and "-50" give -50; for other accounts the typed sign stays.
double storedAccountAmount(const QString& shuxing, const QString& typed)
{
    const double v = money::round2(leadingNumber(typed));
    if (v != 0 && (shuxing == QStringLiteral("收入冲账") || shuxing == QStringLiteral("支出冲账")))
        return -std::abs(v);
    // Turns a negative zero, as "-0.001" leaves after rounding, into a plain 0.
    return v == 0 ? 0.0 : v;
}

bool saveAccount(CAdoConn& conn, const QString& function, qint64 kmid, const QString& typed)
{
    if (!rights::check(function, rights::Operate) || !stillClosed(conn, kStockFrozen))
        return false;
    const QVariant shuxing =
        conn.Scalar(Sql("SELECT shuxing FROM dian.kemu WHERE kmid=:id AND userid=:userid").bind("id", kmid));
    if (!shuxing.isValid()) {
        prompt::plain(kNoRecord);
        return false;
    }
    // Serves only to refuse a text that is no number; the amount stored is the one
    // storedAccountAmount works out, with its sign rule.
    double read = 0;
    if (!readFigure(typed, money::kAmountDecimals, kAccountAmountField, &read))
        return false;
    const double jine = storedAccountAmount(shuxing.toString(), typed);
    return saveUnit(conn, kLogAccount, [&](QString* err) {
        if (!conn.ExecuteSQL(Sql("UPDATE dian.qckemu SET jine=:j WHERE kmid=:id AND userid=:userid").bind("j", jine).bind("id", kmid)))
            return fail(conn, err);
        return true;
    });
}

}  // namespace opening
