/*
 * Posts a top-up of a member's card: the amount credited raises the stored balance, and the same
 * unit of work writes the income booking, the top-up row, the journal row and the log. Checks that
 * need only a message come before the unit, and a failure inside it travels out as an error text
 * that is turned into a message and a field to return to. The other functions find the member,
 * read and write amounts as text, propose a serial, and reload a posted top-up and the receipt's
 * texts.
 */
#include "members/TopUp.h"

#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "documents/Bookings.h"
#include "documents/DocKind.h"
#include "documents/ListChanges.h"
#include "documents/Numbering.h"
#include "masterdata/Books.h"
#include "controls/find/FindKinds.h"
#include "printing/ReceiptData.h"

#include <QDateTime>
#include <QSqlRecord>

namespace topup {

namespace {
const QString kPrefix = QStringLiteral("HYCZ-");
const QString kLedgerCode = QStringLiteral("S005");
const QString kTopUpLei = QStringLiteral("充值");

// The condition is SQL text that must use the placeholder :v for the value. The left join keeps a
// member whose card type is gone, with an empty type. When nobody matches, the result is a default
// Member, which post() recognises by its hyid of 0.
Member memberWhere(CAdoConn& conn, const QString& condition, const QVariant& value)
{
    Member m;
    conn.ForEach(Sql("SELECT a.hyid, a.bianhao, b.lei, a.ming, a.dianhua, a.yfjine FROM dian.hy a "
                     "LEFT JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid WHERE " + condition +
                     " AND a.userid=:userid")
                     .bind("v", value),
                 [&](const QSqlRecord& r) {
                     m.hyid = r.value(0).toLongLong();
                     m.bianhao = r.value(1).toString();
                     m.cardType = r.value(2).toString();
                     m.ming = r.value(3).toString();
                     m.dianhua = r.value(4).toString();
                     m.yfjine = r.value(5).toDouble();
                     // One row is enough; false ends the reading.
                     return false;
                 });
    return m;
}

// Shows the message and names the field to return to. post() calls it only before or after the
// unit, never inside, so no row stays locked while the message waits for the cashier.
Result refused(const QString& text, Field focus, Outcome outcome = Outcome::Refused)
{
    prompt::warning(text, prompt::kInfo);
    Result r;
    r.outcome = outcome;
    r.focus = focus;
    return r;
}

bool serialTaken(CAdoConn& conn, const QString& serial, bool* ok)
{
    // The kind is dereferenced without a test, so kKind has to be a name that kindByName knows.
    // Callers look at *ok too, since the answer means nothing when the read failed.
    return numbering::numberTaken(conn, *doc::kindByName(kKind), serial, ok);
}
}  // namespace

// Fifteen significant digits without trailing zeros: 100 gives "100" and 12.50 gives "12.5". The
// sum 0.1 + 0.2 gives "0.3", without the binary remainder.
QString amountText(double v) { return QString::number(money::round6(v), 'g', 15); }

double typedAmount(const QString& text)
{
    // The leading number, as atof reads it: "12.5abc" is 12.5.
    const QString t = text.trimmed();
    // end stops at the first character that does not fit: after an optional sign come digits and
    // at most one point. "1.2.3" gives 1.2, "1,200" gives 1 and "1e5" gives 1. An empty text or a
    // lone sign does not convert and gives 0.
    int end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == QLatin1Char('.') && !point))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    return t.left(end).toDouble();
}

QString proposedSerial(CAdoConn& conn, const QDate& opened)
{
    // Only a proposal for the screen: post() takes a serial of its own when it runs, so the number
    // posted can be a later one. Without a serial the text is empty.
    const qint64 serial = numbering::currentSerial(conn, kKind);
    return serial > 0 ? numbering::format(kPrefix, opened, serial) : QString();
}

Member byNumber(CAdoConn& conn, const QString& bianhao)
{
    // A blank number gives the empty member without asking the database.
    return bianhao.trimmed().isEmpty() ? Member() : memberWhere(conn, QStringLiteral("a.bianhao=:v"), bianhao.trimmed());
}

Member byId(CAdoConn& conn, qint64 hyid) { return memberWhere(conn, QStringLiteral("a.hyid=:v"), hyid); }

Result post(CAdoConn& conn, const Request& r)
{
    bool ok = false;
    // False can mean closed books or a failed read; ok tells them apart, and only closed books get
    // a message here.
    if (!books::areOpen(conn, &ok)) {
        if (!ok)
            return {};  // the connection has reported it
        return refused(kBooksClosed, Field::None, Outcome::BooksClosed);
    }
    if (r.hyid <= 0 || byId(conn, r.hyid).hyid == 0)
        return refused(kNoMember, Field::Member);
    // Rounded before the tests for zero, so that an amount such as 0.004, which rounds to nothing,
    // is refused too.
    const double cash = money::round2(r.cash), credited = money::round2(r.credited);
    if (credited == 0)
        return refused(kCreditedZero, Field::Credited);
    if (cash == 0)
        return refused(kCashZero, Field::Cash);
    const QString typed = r.serial.trimmed();
    // A serial counts as the cashier's own only when it differs from the proposal. An untouched or
    // emptied field leaves the choice to the counter, which may have moved on since the screen
    // opened.
    bool ownSerial = !typed.isEmpty() && typed != r.proposed;
    // A typed serial that is taken gives way to the counter's serial, once:
    // when that is taken too, the cashier is told.
    bool counterOnce = false;
    if (ownSerial) {
        const bool taken = serialTaken(conn, typed, &ok);
        if (!ok)
            return {};
        ownSerial = !taken;
        counterOnce = taken;
    }

    Result out;
    QString error;
    const bool posted = runUnit(conn, [&](QString* err) {
        // The test at the top only spares the cashier a useless attempt; the books may close after
        // it, and this one counts for the posting.
        if (!books::holdOpen(conn, err))
            return false;
        // The counter moves on for every top-up, a typed serial or not.
        QDateTime now;
        qint64 serial = numbering::takeSerial(conn, kKind, &now);
        if (serial <= 0)
            return false;
        // The number carries the day the screen was opened, while the rows carry the time of
        // posting. Opened on 31 March and posted just after midnight, a top-up has 31 March in its
        // number and 1 April in shijian.
        const QDate date = r.opened.isValid() ? r.opened : now.date();
        QString number = typed;
        if (!ownSerial) {
            // A serial typed by hand earlier may stand where the counter
            // arrives: the counter goes past it.
            for (number = numbering::format(kPrefix, date, serial);; number = numbering::format(kPrefix, date, serial)) {
                bool read = false;
                if (!serialTaken(conn, number, &read))
                    break;
                if (read && counterOnce)
                    *err = kSerialTaken;
                // Reached when the number is taken or could not be checked. If serial 17 stands
                // already, the next one, say 18, is taken and tried in turn. After a refused typed
                // serial there is no second try: the unit ends with kSerialTaken.
                if (!read || counterOnce || (serial = numbering::takeSerial(conn, kKind)) <= 0)
                    return false;
            }
        }
        // The income booking's month and day before the member (LockOrder.h).
        const qint64 ygid = theApp.m_strYgid.toLongLong();
        const QString time = now.toString(dialect::kTimeFormat);
        // Books the amount credited, not the cash paid.
        if (!bookings::write(conn,
                             {{{"userid", 0}, {"shouzhi", QStringLiteral("收入")}, {"bianhao", number}, {"lei", kKind},
                               {"km_bianhao", kLedgerCode}, {"ygid", ygid}, {"jine", credited}, {"hong", 0},
                               {"beizhu", r.memo}, {"shijian", time}}},
                             err))
            return false;
        // Then the member's row: a card payment at a till waits for it, or
        // this waits for the payment, and the balance read back holds both.
        if (!conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.hy SET %1 WHERE hyid=:id AND userid=:userid")
                                     .arg(money::inPlace(QStringLiteral("yfjine"), QStringLiteral("+"), QStringLiteral(":c"))))
                                 .bind("c", credited)
                                 .bind("id", r.hyid)))
            return false;
        // The member was there at the first check but has been deleted since. The UPDATE succeeds
        // without touching a row, so only the count reveals it.
        if (conn.numRowsAffected() == 0) {
            *err = kNoMember;
            return false;
        }
        const QVariant balance =
            conn.Scalar(Sql("SELECT yfjine FROM dian.hy WHERE hyid=:id AND userid=:userid").bind("id", r.hyid));
        if (!balance.isValid())
            return false;
        out.balance = money::round2(balance.toDouble());
        // jine0 is the cash, jine1 the credit and jine3 the balance afterwards: 100 paid for 120
        // on a balance of 30 stores 100, 120, 0 and 150. load() finds the row again by its number
        // and this lei.
        if (conn.Insert(QStringLiteral("dian.hyczmx"),
                        {{"userid", 0}, {"lei", kTopUpLei}, {"bianhao", number}, {"hyid", r.hyid}, {"ygid", ygid},
                         {"jine0", cash}, {"jine1", credited}, {"jine2", 0}, {"jine3", out.balance}, {"hong", 0},
                         {"beizhu", r.memo}, {"shijian", time}},
                        QStringLiteral("czmxid"))
            <= 0)
            return false;
        // Here the credit comes first: jine holds it and jine2 the cash, the reverse of the top-up
        // row.
        if (conn.Insert(QStringLiteral("dian.liushui"),
                        {{"userid", 0}, {"bianhao", number}, {"dwid", 0}, {"lei", kKind}, {"ygid1", ygid},
                         {"ygid2", 0}, {"ygid3", 0}, {"jine", credited}, {"jine2", cash}, {"beizhu", r.memo},
                         {"hong", 0}, {"shijian", time}},
                        QStringLiteral("lsid"))
            <= 0)
            return false;
        doc::announce(conn, doc::Listed::Journal);
        out.serial = number;
        return operationlog::write(conn, kKind, err);
    }, &error);
    // The unit is undone by now. For a typed serial the number is looked up once more, and finding
    // it means that someone else used it. A missing member is left out of that lookup so that its
    // own message appears; whatever matches none of the cases is shown as it came.
    if (!posted) {
        // Another computer posted the typed serial meanwhile: its key refused it.
        if (error == kSerialTaken || (ownSerial && error != kNoMember && serialTaken(conn, typed, &ok)))
            return refused(kSerialTaken, Field::Serial);
        if (error == books::kNotOpen)
            return refused(kBooksClosed, Field::None, Outcome::BooksClosed);
        if (error == kNoMember)
            return refused(kNoMember, Field::Member);
        prompt::error(error, prompt::kError);
        return {};
    }
    out.outcome = Outcome::Posted;
    return out;
}

Posted load(CAdoConn& conn, const QString& serial)
{
    Posted p;
    // Left joins, so a top-up can still be read after its member or card type is gone, with those
    // texts empty. If no row matches, found is not set.
    conn.ForEach(Sql("SELECT b.bianhao, b.ming, c.lei, a.jine0, a.jine1, a.jine3, a.shijian, a.beizhu, a.hong "
                     "FROM dian.hyczmx a LEFT JOIN dian.hy b ON b.userid=a.userid AND b.hyid=a.hyid "
                     "LEFT JOIN dian.hylei c ON c.userid=b.userid AND c.hylid=b.hylid "
                     "WHERE a.bianhao=:n AND a.lei=:lei AND a.userid=:userid")
                     .bind("n", serial)
                     .bind("lei", kTopUpLei),
                 [&](const QSqlRecord& r) {
                     p.serial = serial;
                     p.bianhao = r.value(0).toString();
                     p.ming = r.value(1).toString();
                     p.cardType = r.value(2).toString();
                     p.cash = r.value(3).toDouble();
                     p.credited = r.value(4).toDouble();
                     p.after = r.value(5).toDouble();
                     p.time = dialect::timeText(r.value(6));
                     p.memo = r.value(7).toString();
                     p.hong = r.value(8).toInt();
                     p.found = true;
                     return false;
                 });
    return p;
}

ReceiptTexts receiptTexts(CAdoConn& conn)
{
    ReceiptTexts t;
    t.store = find::localStoreName(conn);
    receipt::Layout sale;
    // The footer is the note of the sales receipt's layout; when that cannot be loaded, the footer
    // keeps its default.
    if (receipt::loadLayout(conn, QStringLiteral("销售"), &sale))
        t.footer = sale.note;
    return t;
}
}
