#include "data/TextSearch.h"

#include "data/Dialect.h"
#include "data/schema/PieceIndex.h"
#include "data/schema/TextIndex.h"

#include <QRegularExpression>

namespace textsearch {
namespace {
const QString kPieces = QStringLiteral("mirl_z");  // aliases of the indexes in a statement
const QString kTrigrams = QStringLiteral("mirl_f");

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

// The columns of `exprs` ("a.spming") when they all belong to the table under
// one alias and to `searched`; empty otherwise.
QStringList columnsIn(const QStringList& exprs, const QString& alias, const QStringList& searched)
{
    QStringList cols;
    for (const QString& e : exprs) {
        const QString col = e.section(QLatin1Char('.'), 1);
        if (e.section(QLatin1Char('.'), 0, 0) != alias || !searched.contains(col))
            return {};
        cols << col;
    }
    return cols;
}

// One piece of one or two characters in columns of the piece index: the
// index's rows of that piece are the matches.
Match fromPieces(const schema::Table& t, const QString& alias, const QStringList& cols, const QString& piece,
                 const Binder& bind)
{
    int mask = 0;
    for (const QString& c : cols)
        mask |= 1 << t.pieceSearch.indexOf(c);
    Match m;
    m.keysFrom = QStringLiteral("%1.%2 %3").arg(t.catalog, schema::pieceTableName(t.name), kPieces);
    m.keysWhere = QStringLiteral("%1.userid=:userid AND %1.zi=lower(%2)").arg(kPieces, bind(piece));
    // Every piece row has at least one column's bit: all of them need no test.
    if (mask != (1 << t.pieceSearch.size()) - 1)
        m.keysWhere += QStringLiteral(" AND (%1.lie & %2) <> 0").arg(kPieces).arg(mask);
    m.keysColumn = kPieces + QLatin1Char('.') + t.key;
    m.rowKey = alias + QLatin1Char('.') + t.key;
    m.condition = QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4)").arg(m.rowKey, m.keysColumn, m.keysFrom, m.keysWhere);
    return m;
}

// SQLite's trigram table: its rows narrow the candidates, in key order; the
// LIKE test on them keeps the result exact.
Match fromTrigrams(const schema::Table& t, const QString& alias, const QString& typed, const QString& query,
                   const QString& plain, const Binder& bind)
{
    const QString fts = schema::textIndexName(t.name);
    const QString q = bind(query);
    Match m;
    m.keysFrom = QStringLiteral("%1.%2 %3").arg(t.catalog, fts, kTrigrams);
    m.keysWhere = QStringLiteral("%1.%2 MATCH %3").arg(kTrigrams, fts, q);
    m.keysColumn = kTrigrams + QStringLiteral(".rowid");
    m.rowKey = alias + QLatin1Char('.') + t.key;
    m.recheck = plain;
    m.condition = QStringLiteral("%1 IN (SELECT rowid FROM %2.%3 WHERE %3 MATCH %4) AND (%5)")
                      .arg(m.rowKey, t.catalog, fts, q, plain);
    // One piece is one phrase: its rows are exactly those that hold it, but
    // for case, which the table folds for every letter and LIKE for ASCII
    // only. A piece of caseless characters (Chinese, digits) needs no test.
    const QStringList ps = pieces(typed);
    bool caseless = ps.size() == 1;
    for (const uint c : ps.value(0).toUcs4())
        caseless = caseless && QChar::toLower(c) == c && QChar::toUpper(c) == c;
    if (caseless)
        m.indexCount = QStringLiteral("SELECT count(*) FROM %1.%2 WHERE %2 MATCH %3").arg(t.catalog, fts, q);
    return m;
}
}

QStringList pieces(const QString& typed)
{
    // As dialect::containsPattern splits it.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return typed.trimmed().split(blanks, Qt::SkipEmptyParts);
}

Match match(Engine engine, const QStringList& exprs, const QString& typed, const QString& from, const Binder& bind)
{
    const QStringList ps = pieces(typed);
    const QString alias = exprs.isEmpty() ? QString() : exprs.first().section(QLatin1Char('.'), 0, 0);
    const schema::Table* t = exprs.isEmpty() ? nullptr : tableOf(from, alias);
    if (t && ps.size() == 1 && ps.first().toUcs4().size() <= 2) {
        const QStringList cols = columnsIn(exprs, alias, t->pieceSearch);
        if (!cols.isEmpty())
            return fromPieces(*t, alias, cols, ps.first(), bind);
    }
    const QString pattern = bind(dialect::containsPattern(typed));
    const QString like = QLatin1Char(' ') + dialect::likeOp(engine) + QLatin1Char(' ') + pattern + dialect::kEscape;
    QStringList ors;
    for (const QString& e : exprs)
        ors << e + like;
    Match plain;
    plain.condition = ors.join(QStringLiteral(" OR "));
    const QStringList cols = t ? columnsIn(exprs, alias, t->textSearch) : QStringList();
    const QString query = cols.isEmpty() ? QString() : matchQuery(cols, typed);
    if (query.isEmpty())
        return plain;
    if (engine == Engine::PostgreSQL) {
        // The planner takes the trigram index for the ILIKE itself, or walks
        // the key when the text is frequent: it must see the text to choose.
        plain.planForValues = true;
        return plain;
    }
    return fromTrigrams(*t, alias, typed, query, plain.condition, bind);
}

QString containsAny(Engine engine, const QStringList& exprs, const QString& typed, const QString& from,
                    const Binder& bind)
{
    return match(engine, exprs, typed, from, bind).condition;
}
}
