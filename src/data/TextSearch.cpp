#include "data/TextSearch.h"

#include "data/Dialect.h"
#include "data/schema/TextIndex.h"

#include <QRegularExpression>

namespace textsearch {
namespace {
// The FTS5 query: every piece the trigrams can find, as a phrase in the
// searched columns. Shorter pieces are left to the LIKE test.
QString matchQuery(const QStringList& columns, const QString& typed)
{
    const QString inColumns = QStringLiteral("{") + columns.join(QLatin1Char(' ')) + QStringLiteral("} : ");
    QStringList phrases;
    for (QString piece : pieces(typed)) {
        if (piece.toUcs4().size() < 3)
            continue;
        piece.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases << inColumns + QLatin1Char('"') + piece + QLatin1Char('"');
    }
    return phrases.join(QStringLiteral(" AND "));
}

// The store table named under `alias` in the FROM clause.
const schema::Table* tableOf(const QString& from, const QString& alias)
{
    static const QRegularExpression named(QStringLiteral("\\bdian\\.(\\w+)\\s+(?:AS\\s+)?(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = named.globalMatch(from); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == alias)
            return schema::findStoreTable(m.captured(1));
    }
    return nullptr;
}
}

QStringList pieces(const QString& typed)
{
    // As dialect::containsPattern splits it.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return typed.trimmed().split(blanks, Qt::SkipEmptyParts);
}

QString containsAny(Engine engine, const QStringList& exprs, const QString& typed, const QString& from,
                    const Binder& bind)
{
    const QString pattern = bind(dialect::containsPattern(typed));
    const QString like = QLatin1Char(' ') + dialect::likeOp(engine) + QLatin1Char(' ') + pattern + dialect::kEscape;
    QStringList ors;
    for (const QString& e : exprs)
        ors << e + like;
    const QString plain = ors.join(QStringLiteral(" OR "));
    // PostgreSQL's planner takes the trigram index for the ILIKE itself.
    if (engine != Engine::SQLite || exprs.isEmpty())
        return plain;
    const QString alias = exprs.first().section(QLatin1Char('.'), 0, 0);
    const schema::Table* t = tableOf(from, alias);
    if (!t || t->textSearch.isEmpty())
        return plain;
    QStringList cols;
    for (const QString& e : exprs) {
        const QString col = e.section(QLatin1Char('.'), 1);
        if (e.section(QLatin1Char('.'), 0, 0) != alias || !t->textSearch.contains(col))
            return plain;
        cols << col;
    }
    const QString match = matchQuery(cols, typed);
    if (match.isEmpty())
        return plain;
    return QStringLiteral("%1.%2 IN (SELECT rowid FROM %3.%4 WHERE %4 MATCH %5) AND (%6)")
        .arg(alias, t->key, t->catalog, schema::textIndexName(t->name), bind(match), plain);
}
}
