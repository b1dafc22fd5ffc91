// The rows of a document in its kind's tables: what a posting, a draft save
// and a template save write, and what a draft replace or delete removes.
// The shared values are offered for every column a document may have; the
// schema keeps those the table has, and the kind adds its own.
#include "data/Dialect.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/ListChanges.h"
#include "documents/Messages.h"

#include <optional>

namespace doc {

namespace {
QVariantMap shared(const Header& h, const Posting& p, bool partner)
{
    return {{"userid", 0},
            {"bianhao", p.number},
            {"guozang", p.state},
            {"dwid", partner ? h.dwid : 0},
            {"did", h.did},
            {"hyid", h.hyid},
            {"fsid", h.fsid},
            {"ygid1", h.handlerYgid},
            {"ygid2", h.clerkYgid},
            {"ygid3", 0},
            {"ckid", h.ckid},
            {"ckid1", h.ckid},
            {"ckid2", h.ckid2},
            {"ldshijian", h.date.toString(dialect::kDateFormat)},
            {"shijian", p.time.toString(dialect::kTimeFormat)}};
}

// The row of a line in its list (for messages); -1 when it is not there.
int rowOf(const QList<Line>& lines, const Line& l)
{
    for (int i = 0; i < lines.size(); ++i)
        if (&lines[i] == &l)
            return i;
    return -1;
}

void merge(QVariantMap& into, const QVariantMap& more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        into.insert(it.key(), it.value());
}
}

QVariantMap DocumentSession::sharedLineValues(const Posting& p) const
{
    QVariantMap values = shared(m_doc.head, p, m_behaviour.hasPartner());
    values.insert(QStringLiteral("lei"), m_kind.name);
    values.insert(QStringLiteral("jyshijian"), p.time.toString(dialect::kTimeFormat));
    return values;
}

QVariantMap DocumentSession::lineRow(const Line& l, int list, const Posting& p, const QVariantMap* sharedValues,
                                     QString* error) const
{
    const LineTable* t = m_kind.table(list);
    // Whatever filled the line (the grid, the runner, a loaded draft): a
    // figure that is no number or an over-long note stops the save.
    const int at = rowOf(m_doc.list(list), l);
    for (const char* f : {"shu", "jia", "jine", "zhekou", "beizhu"}) {
        const QString field = QLatin1String(f);
        if (const QString refusal = cellRefusal(l, list, at, field, cellText(l, field)); !refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return {};
        }
    }
    const QVariantMap values{{"spid", l.spid},
                             {"km_bianhao", l.account},
                             {"shu", money::quantity(l.shu)},
                             {"jia", money::price(l.jia)},
                             {"jine", money::amount(l.jine)},
                             {"zhekou", money::amount(l.zhekou)},
                             {"beizhu", l.beizhu}};
    QVariantMap own = m_behaviour.lineColumns(*this, l, list);
    merge(own, m_behaviour.savedColumns(p, &l, list));
    if (sharedValues) {
        // The shared values passed their tests: the line's own are fitted and
        // tested, then laid over them (the kind's columns win, as below).
        QString refusal;
        const QVariantMap mine = fitRow(t->table, values, own, &refusal);
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return {};
        }
        QVariantMap row = *sharedValues;
        merge(row, mine);
        return row;
    }
    // A shared value that does not fit: the whole row tested, so that the
    // refusal names the same column whichever way the row was made.
    QVariantMap row = sharedLineValues(p);
    merge(row, values);
    return fitRow(t->table, row, own, error);
}

QVariantMap DocumentSession::headerRow(const Posting& p, QString* error) const
{
    const Header& h = m_doc.head;
    bool ok = true;
    const QString booked = m_behaviour.journalAmount(*this);
    const double amount = money::amount(booked, &ok);
    if (!ok && !booked.trimmed().isEmpty()) {
        if (error)
            *error = money::notANumber(m_behaviour.bookedCaption(*this));
        return {};
    }
    QVariantMap row = shared(h, p, m_behaviour.hasPartner());
    merge(row, {{"lei", m_kind.leiIn(m_kind.headerTable)},
                {"ygid", h.handlerYgid},
                {"jine", amount},
                {"beizhu", h.memo}});
    QVariantMap own = m_behaviour.headerColumns(*this);
    merge(own, m_behaviour.savedColumns(p, nullptr, 0));
    return fitRow(m_kind.headerTable, row, own, error);
}

bool DocumentSession::writeRows(Posting& p, QString* error, StatementBatch* into)
{
    const auto failed = [&] {
        if (error->isEmpty())
            *error = m_conn.lastError();
        return false;
    };
    // The header row first (on SQLite; on a server with the lines in one
    // statement): lines whose state it keeps then belong to it.
    QList<Sql> statements;
    if (m_kind.writesHeaderIn(p.state)) {
        const QVariantMap row = headerRow(p, error);
        if (row.isEmpty() || !m_conn.InsertRowsStatements(QStringLiteral("dian.") + m_kind.headerTable, {row}, &statements))
            return failed();
    }
    // Each table's lines in one statement, in the order they stand.
    for (const LineTable& t : m_kind.tables) {
        QList<QVariantMap> rows;
        QString sharedError;
        std::optional<QVariantMap> sharedValues;
        for (const Line& l : m_doc.list(t.list)) {
            if (!l.isFilled())
                continue;
            // What every line of the table carries alike, fitted to the
            // table and its texts tested once a document, not once a line.
            if (!sharedValues)
                sharedValues = fitRow(t.table, sharedLineValues(p), {}, &sharedError);
            rows << lineRow(l, t.list, p, sharedError.isEmpty() ? &*sharedValues : nullptr, error);
            if (rows.last().isEmpty())
                return failed();
        }
        if (!rows.isEmpty() && !m_conn.InsertRowsStatements(QStringLiteral("dian.") + t.table, rows, &statements))
            return failed();
    }
    announce(m_conn, m_kind, p.state);
    StatementBatch own(m_conn);
    (into ? *into : own).add(statements);
    return into || own.run() || failed();
}

bool deleteDocumentRows(CAdoConn& conn, const DocKind& kind, const QString& number, const QString& state, QString* error)
{
    // Lines first: lines whose state their header keeps are found through it.
    for (const LineTable& t : kind.tables) {
        if (!conn.ExecuteSQL(documentRows(kind, t.table, number, state).where(QStringLiteral("DELETE FROM dian.") + t.table))) {
            *error = conn.lastError();
            return false;
        }
    }
    if (kind.writesHeaderIn(state)
        && !conn.ExecuteSQL(documentRows(kind, kind.headerTable, number, state).where(QStringLiteral("DELETE FROM dian.") + kind.headerTable))) {
        *error = conn.lastError();
        return false;
    }
    announce(conn, kind, state);
    return true;
}

bool DocumentSession::deleteRows(const QString& number, const QString& state, QString* error)
{
    return deleteDocumentRows(m_conn, m_kind, number, state, error);
}

bool DocumentSession::deleteDraft(const QString& number, QString* error)
{
    if (!deleteRows(number, kDraft, error))
        return false;
    if (m_conn.ExecuteSQL(Sql("DELETE FROM dian.caogao WHERE bianhao=:b AND lei=:lei AND userid=:userid").bind("b", number).bind("lei", m_kind.name)))
        return true;
    *error = m_conn.lastError();
    return false;
}
}
