// The posting engine shared by every kind: one unit that writes the rows of
// the document, re-reads the stock of goods that leave under the locks, lets
// the kind apply each line's stock effect and statistics, and writes the
// journal, ledger, log, partner balance, performance and member rows, taking
// its locks in the order of LockOrder.h.
//
// What a posting leaves, for its reversal: the rows in state '过', one
// spmingxi row per stock change (hong 0) with the value it moved, one liushui
// row (hong 0) whose jine and jine2 are the amounts added to the partner's
// booked and settled balance, and the mingxi row(s) (hong 0).
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Dialect.h"
#include "data/KeptDays.h"
#include "data/LogRows.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "data/StatementJournal.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "documents/Bookings.h"
#include "documents/DocumentSession.h"
#include "documents/ListChanges.h"
#include "documents/Messages.h"
#include "documents/Numbering.h"
#include "documents/PostingRows.h"
#include "documents/SalesStats.h"

#include <optional>
#include "documents/StockLedger.h"

#include <algorithm>

namespace doc {

namespace {
bool fail(CAdoConn& conn, QString* error)
{
    if (error->isEmpty())
        *error = conn.lastError();
    return false;
}
}

namespace {
// books::holdOpen that asks, in the books test's statement, whether the
// account lists the kind yet (djlei): the row is written once, not by every
// posting. Asked after the closing's lock, so a closing that cleared the
// list meanwhile is seen.
bool holdOpenListed(CAdoConn& conn, const QString& kind, bool* listed, QString* error)
{
    if (!books::holdShared(conn, error))
        return false;
    static const QString text =
        QStringLiteral("SELECT %1, (SELECT count(*) FROM dian.djlei WHERE lei=:lei AND userid=:userid)").arg(books::openTest());
    const CRecordset rs = conn.GetRecordSet(
        Sql(text)
            .bind("books_open", books::kOpenMark)
            .bind("lei", kind));
    if (!rs.IsOpen() || rs.IsEOF())
        return fail(conn, error);
    *listed = rs.at(0, 1).toLongLong() > 0;
    if (rs.at(0, 0).toLongLong() == 0) {
        *error = books::kNotOpen;
        return false;
    }
    return true;
}
}

QString DocumentSession::numberTaken(const QString& number, bool* known, bool drafts, qint64* counter)
{
    return numbering::numberTaken(m_conn, m_kind, number, known, drafts, counter) ? m_kind.numberTakenText : QString();
}

bool DocumentSession::resolveNumber(bool fresh, QString* number, QString* error, QDateTime* time)
{
    // The number on the form is the one written while no document (for a new
    // one, no draft either) of the kind holds it. The counter moves only when
    // its serial is used: the number in the counter's form with its current
    // serial. A taken number is replaced once by the counter's next serial,
    // or refused where the kind never renumbers. The server time comes with
    // the counter's statement, or on its own where no serial is taken.
    bool ok = false;
    qint64 serial = 0;
    m_counterAfterUnit = 0;
    const auto take = [&] {
        serial = numbering::takeSerial(m_conn, m_kind.name, time);
        m_counterAfterUnit = serial + 1;
        return serial != 0 || fail(m_conn, error);
    };
    const auto clock = [&] {
        *time = servertime::now(m_conn);
        return time->isValid() || fail(m_conn, error);
    };
    // The number built from `serial` on `date`, refused when that is taken too.
    const auto rebuilt = [&](const QDate& date) {
        *number = numbering::format(m_kind.prefix, date, serial);
        const QString taken = numberTaken(*number, &ok, fresh);
        if (!ok)
            return fail(m_conn, error);
        if (!taken.isEmpty()) {
            *error = taken;
            return false;
        }
        return true;
    };
    QDate date;
    const qint64 shown = fresh ? numbering::serialOf(m_kind.prefix, *number, &date) : 0;
    m_serialToMove = 0;
    if (shown != 0 && m_kind.renumber)
        return claimNumber(shown, date, fresh, number, error, time);
    // A number in the counter's form: the counter's serial is taken at once,
    // whichever it is, and the number tested after that lock, so that a
    // number posted by a till that held the lock before is seen. Several
    // tills of a kind mostly show a serial another one has just taken: one
    // statement that waits for the counter once, not a conditional take that
    // waits and misses and a second wait to read the counter under its lock.
    if (shown != 0) {
        if (!take())
            return false;
        const QString taken = numberTaken(*number, &ok, fresh);
        if (!ok)
            return fail(m_conn, error);
        // The shown serial was the counter's: taken, or refused when another
        // document holds the number.
        if (serial == shown) {
            *error = taken;
            return taken.isEmpty();
        }
        // The counter had moved on from the shown serial. A free number is
        // posted as shown and the counter goes back to where it stood; a
        // taken one gets the serial just taken, on the shown date.
        if (taken.isEmpty()) {
            m_counterAfterUnit = serial;
            return numbering::giveBackSerial(m_conn, m_kind.name) || fail(m_conn, error);
        }
        if (!m_kind.renumber) {
            *error = taken;
            return false;
        }
        return rebuilt(date);
    }
    // A typed number: written as it stands while it is free.
    const QString taken = numberTaken(*number, &ok, fresh);
    if (!ok)
        return fail(m_conn, error);
    if (taken.isEmpty())
        return clock();
    if (!m_kind.renumber) {
        *error = taken;
        return false;
    }
    if (!take())
        return false;
    return rebuilt(!fresh ? m_doc.head.date : m_serverDate);
}

bool DocumentSession::claimNumber(qint64 shown, const QDate& date, bool fresh, QString* number, QString* error, QDateTime* time)
{
    // The serial is claimed, not the counter's row, which the unit moves on
    // with its last rows (Numbering.h): tills posting one kind at once wait
    // for each other only from there to their commits. The number's use and
    // the counter are read after the claim, in one statement.
    bool ok = false;
    const bool wait = m_behaviour.numbersWithoutGaps();
    const int claimed = numbering::claimSerial(m_conn, m_kind.name, shown, time, wait);
    if (claimed < 0)
        return fail(m_conn, error);
    qint64 current = 0;
    const QString taken = numberTaken(*number, &ok, fresh, &current);
    if (!ok)
        return fail(m_conn, error);
    // The first document of the kind since the counter went: it starts at 1.
    if (current == 0 && (current = numbering::currentSerial(m_conn, m_kind.name)) == 0)
        return fail(m_conn, error);
    if (claimed > 0 && taken.isEmpty()) {
        // Posted as shown; the counter moves only past its own serial.
        if (shown == current)
            m_serialToMove = shown;
        m_counterAfterUnit = shown == current ? shown + 1 : current;
        return true;
    }
    // The counter's own serial taken by a number typed before it: refused.
    if (claimed > 0 && shown == current) {
        *error = taken;
        return false;
    }
    // Taken, or claimed by another unit: the first free serial from the
    // counter on, on the shown date; where no serial is passed over, each
    // one in turn, waiting for a unit that holds it.
    constexpr int kTries = 1000;
    qint64 from = current;
    for (int i = 0; i < kTries; ++i) {
        const qint64 serial = !wait ? numbering::claimFrom(m_conn, m_kind.name, from)
                              : numbering::claimSerial(m_conn, m_kind.name, from, nullptr, true) > 0 ? from
                                                                                                      : 0;
        if (serial == 0)
            return fail(m_conn, error);
        *number = numbering::format(m_kind.prefix, date, serial);
        const QString again = numberTaken(*number, &ok, fresh);
        if (!ok)
            return fail(m_conn, error);
        if (again.isEmpty()) {
            m_serialToMove = serial;
            m_counterAfterUnit = serial + 1;
            return true;
        }
        from = serial + 1;
    }
    *error = m_kind.numberTakenText;
    return false;
}

bool DocumentSession::writeJournal(Posting& p, StatementBatch& into, QList<Sql>* months, std::optional<Sql>* partner, QString* err)
{
    const Header& h = m_doc.head;
    const double booked = money::amount(m_behaviour.journalAmount(*this));
    const double cash = money::amount(m_behaviour.journalCash(*this));
    const QString time = p.time.toString(dialect::kTimeFormat);
    QList<Sql> statements;
    if (!m_conn.InsertRowsStatements(QStringLiteral("dian.liushui"),
                                     {{{"userid", 0}, {"bianhao", p.number}, {"dwid", m_behaviour.hasPartner() ? h.dwid : 0},
                                       {"lei", m_kind.name}, {"ygid1", h.handlerYgid}, {"ygid2", h.clerkYgid}, {"ygid3", 0},
                                       {"jine", booked}, {"jine2", cash}, {"beizhu", h.memo}, {"hong", 0}, {"shijian", time}}},
                                     &statements))
        return fail(m_conn, err);
    QList<QVariantMap> ledger;
    for (const LedgerRow& r : m_behaviour.ledgerRows(*this))
        ledger.append({{"userid", 0}, {"shouzhi", r.direction}, {"bianhao", p.number}, {"lei", m_kind.name},
                       {"km_bianhao", r.code}, {"ygid", h.handlerYgid}, {"jine", money::round2(r.amount)},
                       {"hong", 0}, {"beizhu", h.memo}, {"shijian", time}});
    if (!bookings::writeStatements(m_conn, ledger, &statements, months, err))
        return fail(m_conn, err);
    into.add(statements);
    announce(m_conn, Listed::Journal);
    // The partner's row, for the caller to send last: postings for one
    // partner hold it the shortest time.
    if (m_kind.partnerSign != 0 && h.dwid != 0 && m_behaviour.hasPartner()) {
        *partner = postingrows::partnerUpdate(m_kind.partnerBooked, m_kind.partnerPaid, m_kind.partnerSign, h.dwid,
                                              booked, cash);
    }
    return true;
}

// The stock and log of a posting: nothing here carries the number, so it
// runs before the number is taken. A log row that would go alone (no stock
// rows) goes instead into `numbered`, when given: the batch of the rows that
// carry the number, one statement fewer.
bool DocumentSession::postStock(Posting& p, QString* err, StatementBatch* numbered)
{
    // A document kept unsettled moves no stock until it is settled.
    const bool posted = p.state == kPosted;
    if (posted && !lockStock(p, err))
        return false;
    // Stock changes in product order, so that two postings lock rows alike.
    if (posted)
        for (const PostedLine& i : postedLines())
            if (!m_behaviour.postLine(p, *i.line, i.list, err))
                return false;
    // The stock rows (their products locked by now).
    StatementBatch writes(m_conn);
    if (posted && !p.stock->apply(err, &writes))
        return false;
    // The log row shares the posting's connection and transaction: with the
    // stock rows where it is one plain row.
    const QString logText = m_strLogText.isEmpty() ? m_kind.name : m_strLogText;
    const qint64 ygid = theApp.m_strYgid.toLongLong();
    const std::optional<Sql> logRow = logrows::plainRow(m_conn, ygid, logText);
    if (logRow)
        (writes.isEmpty() && numbered ? *numbered : writes).add(*logRow);
    if (!writes.runLater())
        return fail(m_conn, err);
    return logRow || logrows::add(m_conn, m_conn.userId().toLongLong(), ygid, logText, err) || fail(m_conn, err);
}

// Everything that carries the number, once it is taken; `writes` may hold
// the log row already.
bool DocumentSession::postNumbered(Posting& p, StatementBatch& writes, QString* err)
{
    if (!writeRows(p, err, &writes))
        return false;
    if (p.state != kPosted)
        return ((writes.run() && moveCounter()) || fail(m_conn, err)) && m_behaviour.postDocument(p, err)
               && m_behaviour.applyMemberEffects(p, err);
    return postBooks(p, writes, err) && m_behaviour.applyMemberEffects(p, err);
}

// What a posted document books besides its rows: movements, statistics, the
// kind's own rows, journal and ledger. The rows that need nothing read back
// go in two sends: the document's rows with its movements, whose keys the
// months' summary takes; then that summary, the statistics, the journal and
// ledger (the product rows locked first keep the stock and statistics rows
// apart). The rows that every posting of the account (or of the partner,
// or the handler) waits for come last, each in a statement of its own in
// the lock order (LockOrder.h), since each is held from there to the
// commit: the counter, the bookings' months and days, the partner's row and
// the handler's.
bool DocumentSession::postBooks(Posting& p, StatementBatch& writes, QString* err)
{
    if (!p.stock->writeMovements(p.number, p.time, err, &writes))
        return false;
    // A document that moved no stock: its rows before the kind's own.
    if (p.stock->movements().isEmpty() && !writes.run())
        return fail(m_conn, err);
    salesstats::Recorder sales(m_conn);
    p.sales = &sales;
    for (const PostedLine& i : postedLines())
        if (!m_behaviour.recordStatistics(p, *i.line, i.list, err))
            return false;
    p.sales = nullptr;
    if (!sales.write(err, &writes))
        return false;
    if (!m_behaviour.postDocument(p, err))
        return false;
    std::optional<Sql> partner;
    QList<Sql> months;
    if (m_kind.journal && !writeJournal(p, writes, &months, &partner, err))
        return false;
    std::optional<Sql> performance;
    if (m_kind.performanceSign != 0) {
        const Performance perf = m_behaviour.performance(*this);
        const double sign = m_kind.performanceSign;
        performance = postingrows::performanceUpdate(m_doc.head.handlerYgid, sign * perf.quantity, sign * perf.amount);
    }
    // Nothing is read back from here: the rows go with the unit's next
    // statement or its commit, still one statement each in this order.
    if (!writes.runLater() || !moveCounter())
        return fail(m_conn, err);
    for (const Sql& m : std::as_const(months))
        if (!m_conn.ExecuteLater(m))
            return fail(m_conn, err);
    return (!partner || m_conn.ExecuteLater(*partner) || fail(m_conn, err))
           && (!performance || m_conn.ExecuteLater(*performance) || fail(m_conn, err));
}

bool DocumentSession::moveCounter()
{
    const qint64 serial = std::exchange(m_serialToMove, 0);
    return serial == 0 || m_conn.ExecuteLater(numbering::counterPast(m_kind.name, serial));
}

QList<DocumentSession::PostedLine> DocumentSession::postedLines() const
{
    QList<PostedLine> items;
    for (const LineTable& t : m_kind.tables)
        for (const Line& l : m_doc.list(t.list))
            if (l.isFilled())
                items.append({&l, t.list});
    std::stable_sort(items.begin(), items.end(), [](const PostedLine& a, const PostedLine& b) { return a.line->spid < b.line->spid; });
    return items;
}

QVariantList DocumentSession::postedProducts() const
{
    QVariantList spids;
    for (const PostedLine& i : postedLines())
        if (i.line->isProduct())
            spids << i.line->spid;
    return spids;
}

bool DocumentSession::PostDocument()
{
    UpdateTotalsRow();
    Header& h = m_doc.head;
    if (h.paid.trimmed().isEmpty())
        h.paid = QStringLiteral("0");
    for (;;) {
        m_lateShortage.reset();
        if (postOnce())
            break;
        // Stock that went while the questions were asked: asked now, and Yes posts again.
        if (!m_lateShortage)
            return false;
        const LateShortage late = *m_lateShortage;
        if (!prompt::yes(late.shortage.text, late.shortage.caption))
            return false;
        m_allowedShortages.insert(late.key);
    }
    m_behaviour.afterPosting(*this);
    return true;
}

bool DocumentSession::postOnce()
{
    Header& h = m_doc.head;
    const bool fresh = m_strMode == kModeNew || m_strMode == kModeTemplate;
    QString error;
    m_unitRefusalCaption.clear();
    // The wait line covers the unit of work only: its questions come before, its messages after.
    std::optional<prompt::Waiting> wait(std::in_place, prompt::kPosting);
    const StatementJournalInMemory inMemory(m_conn);
    const bool ok = runUnit(m_conn, [&](QString* err) -> bool {
        // A closing under way finishes first; the books are tested after it.
        bool listed = true;
        if (m_kind.journal ? !holdOpenListed(m_conn, m_kind.name, &listed, err) : !books::holdOpen(m_conn, err))
            return false;
        if (!m_kind.tables.isEmpty() && m_doc.productLines() == 0) {
            *err = m_kind.noLinesText;
            return false;
        }
        stock::Batch batch(m_conn);
        Posting p{*this, m_conn, h.number, m_behaviour.postingState(*this), QDateTime(), &batch};
        if (!listed
            && !m_conn.ExecuteSQL(Sql("INSERT INTO dian.djlei (userid, lei) VALUES (:userid, :lei) ON CONFLICT DO NOTHING")
                                      .bind("lei", m_kind.name)))
            return fail(m_conn, err);
        // Posting an opened draft removes it; only draft rows are touched.
        if (m_kind.drafts && !m_strOpenNumber.isEmpty() && m_strMode == kModeDraft && !deleteDraft(m_strOpenNumber, err))
            return false;
        // The order taken over, completed where it is still open: one that
        // another computer completed meanwhile stays as it is.
        if (m_completeOrder) {
            for (const char* t : {"dingdan", "djdingdan"})
                if (!m_conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET wancheng=:done WHERE bianhao=:b AND lei=:lei "
                                                          "AND wancheng=:open AND userid=:userid")
                                               .arg(QLatin1String(t)))
                                           .bind("done", QStringLiteral("是")).bind("open", QStringLiteral("否"))
                                           .bind("b", m_strOrderNumber).bind("lei", m_kind.orderKind)))
                    return fail(m_conn, err);
            announce(m_conn, Listed::Orders);
        }
        StatementBatch numbered(m_conn);
        if (!m_behaviour.beginPosting(p, err) || !postStock(p, err, &numbered))
            return false;
        m_strPostingNumber = h.number;
        if (!resolveNumber(fresh, &m_strPostingNumber, err, &p.time))
            return false;
        p.number = m_strPostingNumber;
        return postNumbered(p, numbered, err);
    }, &error);
    wait.reset();
    if (!ok) {
        m_counterAfterUnit = 0;  // rolled back: the counter is where it was
        if (m_lateShortage)
            return false;
        // A typed number that another computer saved meanwhile fails on the
        // unique key: that is the kind's refusal, not a database error.
        if (fresh && !m_kind.renumber && error != m_kind.numberTakenText) {
            bool known = false;
            if (!numberTaken(h.number, &known).isEmpty() && known)
                error = m_kind.numberTakenText;
        }
        prompt::warning(error.isEmpty() ? m_conn.lastError() : error,
                     m_unitRefusalCaption.isEmpty() ? prompt::kInfo : m_unitRefusalCaption);
        if (error == m_kind.numberTakenText && focusField)
            focusField(Field::Number);
        return false;
    }
    h.number = m_strPostingNumber;
    return true;
}

bool DocumentSession::settleStored(const QDateTime& time, const QString& logText, QString* err)
{
    stock::Batch batch(m_conn);
    Posting p{*this, m_conn, m_doc.head.number, kPosted, time, &batch};
    p.settling = true;
    m_serialToMove = 0;  // a settlement keeps the number it has
    m_strLogText = logText;
    StatementBatch writes(m_conn);
    if (!postStock(p, err) || !postBooks(p, writes, err))
        return false;
    // Rows with the sale's own, older time: their days' kept key bounds take
    // them in, in this unit (data/KeptDays.h).
    return m_conn.ExecuteSQL(keybounds::mergeDocumentDays(m_conn.engine(), m_doc.head.number)) || fail(m_conn, err);
}
}
