// The writes that wait on a connection (later()) and the pipeline that
// sends them with the next statement or the COMMIT.
#include "data/PgSession.h"

#include <QCoreApplication>

namespace pgnative {
namespace nativeparts {

// One statement sent in a pipeline, and the step its results answer.
struct Step {
    enum Kind { Prepare, Run, Commit } kind;
    QString key;      // Prepare: the text to keep the name for
    QByteArray name;  // Prepare: the name
};

// Puts `st` in the pipeline: its PREPARE first where the connection keeps
// none for its text yet.
bool queue(Session& s, const Statement& st, std::vector<Step>* steps, QHash<QString, QByteArray>* preparing)
{
    const int count = int(st.values.size());
    const std::vector<const char*> values = pointersOf(st);
    if (st.plan == Plan::ForValues) {
        steps->push_back({Step::Run, {}, {}});
        return PQsendQueryParams(s.conn, st.shape.text.constData(), count, nullptr, values.data(), nullptr, nullptr, 0);
    }
    QByteArray name = s.kept.value(st.key);
    if (name.isEmpty())
        name = preparing->value(st.key);
    if (name.isEmpty()) {
        name = newStatementName(s);
        steps->push_back({Step::Prepare, st.key, name});
        preparing->insert(st.key, name);
        if (!PQsendPrepare(s.conn, name.constData(), st.shape.text.constData(), count, nullptr))
            return false;
    }
    steps->push_back({Step::Run, {}, {}});
    return PQsendQueryPrepared(s.conn, name.constData(), count, values.data(), nullptr, nullptr, 0);
}

// Sends the statements waiting on the connection and, where given, `last`
// (a statement, or COMMIT), in one round trip: libpq's pipeline, which the
// server runs in order, each statement on its own as if it had been sent
// alone. Returns the first failure (an invalid error when all ran) and
// hands over `last`'s result, where it ran, in `lastResult`.
QSqlError sendWaiting(Session& s, const Statement* last, bool commit, PGresult** lastResult)
{
    std::vector<Statement> waiting = std::exchange(s.waiting, {});
    if (lastResult)
        *lastResult = nullptr;
    endDriversRead(s);  // the pipeline starts on a connection at rest
    if (!PQenterPipelineMode(s.conn))
        return errorOf("Unable to send query", s.conn, nullptr);
    std::vector<Step> steps;
    QHash<QString, QByteArray> preparing;
    bool sent = true;
    for (const Statement& w : waiting)
        sent = sent && queue(s, w, &steps, &preparing);
    if (sent && last)
        sent = queue(s, *last, &steps, &preparing);
    if (sent && commit) {
        steps.push_back({Step::Commit, {}, {}});
        sent = PQsendQueryParams(s.conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    }
    QSqlError failure;
    const bool synced = PQpipelineSync(s.conn);  // also sends what was queued before a failed send
    if (!sent || !synced)
        failure = errorOf("Unable to send query", s.conn, nullptr);
    // Every step's results, then the pipeline's end: the connection takes
    // nothing else until they are read, also after a failure. The first
    // statement may come a row at a time (libpq keeps the single-row mode
    // of the connection's last read for it): its rows are only counted.
    const auto failed = [&](const Step& step, PGresult* r) {
        if (step.kind == Step::Prepare)
            return errorOf("Unable to prepare statement", s.conn, r);
        if (step.kind == Step::Run)
            return errorOf("Unable to create query", s.conn, r);
        return QSqlError(QStringLiteral("QPSQL: ") + QCoreApplication::translate("QPSQLDriver", "Could not commit transaction"),
                         r ? QString::fromUtf8(PQresultErrorMessage(r)) : QString(), QSqlError::TransactionError,
                         r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString());
    };
    const size_t lastRun = last ? steps.size() - (commit ? 2 : 1) : steps.size();
    for (size_t i = 0; i < steps.size() && synced; ++i) {
        const Step& step = steps[i];
        bool ok = true;
        bool any = false;
        while (PGresult* r = PQgetResult(s.conn)) {
            any = true;
            const ExecStatusType status = PQresultStatus(r);
            const bool good = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
            if (!good && status != PGRES_PIPELINE_ABORTED && !failure.isValid())
                failure = failed(step, r);
            ok = ok && good;
            // COMMIT of a unit the server had ended: Qt's driver calls it a failure too.
            if (good && step.kind == Step::Commit && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0 && !failure.isValid())
                failure = failed(step, nullptr);
            if (i == lastRun && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && lastResult && !*lastResult)
                *lastResult = r;
            else
                PQclear(r);
        }
        if (!any)
            break;  // nothing more comes
        if (ok && step.kind == Step::Prepare)
            s.kept.insert(step.key, step.name);
    }
    // The pipeline's end (PGRES_PIPELINE_SYNC), and back to one statement at a time.
    while (PGresult* r = PQgetResult(s.conn)) {
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end)
            break;
    }
    PQexitPipelineMode(s.conn);
    if (failure.isValid() && lastResult && *lastResult) {
        PQclear(*lastResult);
        *lastResult = nullptr;
    }
    return failure;
}

}  // namespace nativeparts

using namespace nativeparts;

bool later(const QString& connection, const QString& text, const Binds& binds, const QPair<QString, QVariant>* implicit, Plan plan)
{
    const std::shared_ptr<Session> session = sessionOf(connection);
    if (!session)
        return false;
    if (session->waiting.empty())
        trimKept(*session);
    session->waiting.push_back(statementOf(*session, text, binds, implicit, plan));
    return true;
}

std::optional<QSqlError> commitWaiting(const QString& connection)
{
    Session* s = existingSession(connection);
    if (!s || s->waiting.empty())
        return std::nullopt;
    settleStream(*s);
    return sendWaiting(*s, nullptr, true, nullptr);
}

void dropWaiting(const QString& connection)
{
    if (Session* s = existingSession(connection))
        s->waiting.clear();
}

QSqlError settle(const QString& connection)
{
    Session* s = existingSession(connection);
    if (!s)
        return {};
    settleStream(*s);
    return s->waiting.empty() ? QSqlError() : sendWaiting(*s, nullptr, false, nullptr);
}

}  // namespace pgnative
