#include "data/TextSearch.h"

#include "data/Dialect.h"
#include "data/schema/PieceIndex.h"
#include "data/schema/TextIndex.h"

#include <QRegularExpression>

namespace textsearch {
namespace {
const QString kPieces = QStringLiteral("mirl_z");  // aliases of the indexes in a statement
const QString kTrigrams = QStringLiteral("mirl_f");
const QString kCounts = QStringLiteral("mirl_n");

// No character of the text has a case or comes from lower-casing another:
// Chinese, digits, punctuation, symbols. Lower-casing maps letters to
// lower-case letters and at most adds a combining mark, so for such a text
// a case-insensitive match is the plain one.
bool caseless(const QString& text)
{
    for (const uint c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Symbol_Math:
        case QChar::Symbol_Currency:
        case QChar::Symbol_Modifier:
        case QChar::Symbol_Other:
            break;
        default:
            return false;
        }
    }
    return true;
}

// A code (a barcode, an item number): the distinguishing characters stand
// at its end, its start is shared by the codes of a supplier or a country,
// and the trigrams of a shared start ("690", "000") stand in nearly every
// row. The trigram index is asked for the end of a long code alone and the
// LIKE test keeps the result exact.
const int kCodeTail = 7;
QString searchedPart(const QString& piece)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9-]{%1,}$").arg(kCodeTail + 1));
    return code.match(piece).hasMatch() ? piece.right(kCodeTail) : piece;
}

// The FTS5 query: every piece the trigrams can find, as a phrase in the
// searched columns. Shorter pieces are left to the LIKE test.
QString matchQuery(const QStringList& columns, const QString& typed)
{
    const QString inColumns = QStringLiteral("{") + columns.join(QLatin1Char(' ')) + QStringLiteral("} : ");
    QStringList phrases;
    for (QString piece : pieces(typed)) {
        if (piece.toUcs4().size() < 3)
            continue;
        piece = searchedPart(piece);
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

// One piece of three or four characters in every column of the piece
// index: the account's count of it, from the piece counts.
void countFromPieces(Match& m, const schema::Table& t, const QString& alias, const QStringList& cols,
                     const QString& piece, const Binder& bind)
{
    const int length = int(piece.toUcs4().size());
    if (t.pieceSearch.isEmpty() || length < schema::kCountedShortest || length > schema::kCountedLongest)
        return;  // a table without a piece index has no piece counts
    for (const QString& c : t.pieceSearch)
        if (!cols.contains(c))
            return;
    m.counted = QStringLiteral("coalesce((SELECT %3.shu FROM %1.%2 %3 WHERE %3.userid=:userid AND %3.zi=lower(%4)), 0)")
                    .arg(t.catalog, schema::pieceCountTableName(t.name), kCounts, bind(piece));
    m.rowKey = alias + QLatin1Char('.') + t.key;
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
    if (ps.size() == 1 && searchedPart(ps.first()) == ps.first() && caseless(ps.first()))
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
    const QStringList cols = t ? columnsIn(exprs, alias, t->textSearch) : QStringList();
    const QString query = cols.isEmpty() ? QString() : matchQuery(cols, typed);
    Match plain;
    // PostgreSQL's planner takes the trigram index for the ILIKE itself, or
    // walks the key when the text is frequent: it must see the text to choose.
    plain.planForValues = engine == Engine::PostgreSQL && !query.isEmpty();
    // Through the trigram index on PostgreSQL, a text without case is matched
    // case-sensitively: the same rows, without lower-casing every candidate
    // (half the time of a frequent text).
    const QString op = plain.planForValues && caseless(ps.join(QString())) ? QStringLiteral("LIKE") : dialect::likeOp(engine);
    const QString code = ps.size() == 1 ? searchedPart(ps.first()) : QString();
    QStringList ors;
    if (plain.planForValues && !code.isEmpty() && code != ps.first()) {
        // A long code: the index sees its end; the whole code is found by
        // position in the (lower-cased) text, which is what (I)LIKE compares.
        const QString tail = bind(dialect::containsPattern(code));
        const QString whole = bind(ps.first());
        const QString found = op == QLatin1String("LIKE") ? QStringLiteral("strpos(%1, %2) > 0")
                                                          : QStringLiteral("strpos(lower(%1), lower(%2)) > 0");
        for (const QString& e : exprs)
            ors << QStringLiteral("(%1 %2 %3%4 AND %5)").arg(e, op, tail, dialect::kEscape, found.arg(e, whole));
        plain.condition = ors.join(QStringLiteral(" OR "));
        return plain;
    }
    const QString pattern = bind(dialect::containsPattern(typed));
    const QString like = QLatin1Char(' ') + op + QLatin1Char(' ') + pattern + dialect::kEscape;
    for (const QString& e : exprs)
        ors << e + like;
    plain.condition = ors.join(QStringLiteral(" OR "));
    Match m = query.isEmpty() || engine == Engine::PostgreSQL ? plain
                                                              : fromTrigrams(*t, alias, typed, query, plain.condition, bind);
    if (t && ps.size() == 1)
        countFromPieces(m, *t, alias, columnsIn(exprs, alias, t->pieceSearch), ps.first(), bind);
    return m;
}

QString containsAny(Engine engine, const QStringList& exprs, const QString& typed, const QString& from,
                    const Binder& bind)
{
    return match(engine, exprs, typed, from, bind).condition;
}
}
