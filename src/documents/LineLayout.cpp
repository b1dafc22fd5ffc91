/*
 * Builds the WHERE conditions that pick out one document's rows, and the column maps for writing
 * such rows, both checked against the schema description. documentRows() asks tableHas() and
 * stateHolder() which conditions a table can carry and returns them as text with their values;
 * RowFilter then puts both into a statement. fitRow() works in the other direction, cutting a set
 * of values down to the columns the table has.
 */
#include "documents/LineLayout.h"
#include "data/schema/TableDef.h"
#include "data/TextLength.h"
#include "documents/DocKind.h"
#include "documents/Messages.h"

namespace doc {

namespace {
// How a message names a column of a document row.
QString fieldName(const QString& column)
{
    if (column == QLatin1String("beizhu"))
        return msg::kMemoField;
    if (column == QLatin1String("bianhao"))
        return msg::kNumberField;
    return column;
}
}

bool tableHas(const QString& table, const QString& column)
{
    const schema::Table* t = schema::findStoreTable(table);
    return t && t->column(column);
}

QString tableKey(const QString& table)
{
    const schema::Table* t = schema::findStoreTable(table);
    return t ? t->key : QString();
}

Sql& RowFilter::applyTo(Sql& sql) const
{
    for (const auto& b : binds)
        sql.bind(b.first, b.second);
    return sql;
}

Sql RowFilter::where(const QString& head) const
{
    Sql sql(head + QStringLiteral(" WHERE ") + text);
    return applyTo(sql);
}

StateHolder stateHolder(const DocKind& kind, const QString& table)
{
    if (tableHas(table, QStringLiteral("guozang")))
        return StateHolder::Rows;
    // The table's own state column wins over the header's. The header table itself is left out
    // here, since it was already asked above.
    if (table != kind.headerTable && !kind.headerTable.isEmpty() && tableHas(kind.headerTable, QStringLiteral("guozang")))
        return StateHolder::Header;
    return StateHolder::None;
}

RowFilter documentRows(const DocKind& kind, const QString& table, const QString& number, const QString& state,
                       const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    RowFilter f;
    // With alias "a", a table holding both lei and guozang gives "a.bianhao=:rf_b AND
    // a.lei=:rf_lei AND a.guozang=:rf_g AND a.userid=:userid". The rf_ names are fixed, so the
    // surrounding statement must not use them for other values.
    QStringList parts{a + QStringLiteral("bianhao=:rf_b")};
    f.binds.append({QStringLiteral("rf_b"), number});
    // Tables shared by two kinds tell them apart by lei.
    if (tableHas(table, QStringLiteral("lei"))) {
        parts << a + QStringLiteral("lei=:rf_lei");
        f.binds.append({QStringLiteral("rf_lei"), kind.leiIn(table)});
    }
    switch (stateHolder(kind, table)) {
    case StateHolder::Rows:
        parts << a + QStringLiteral("guozang=:rf_g");
        f.binds.append({QStringLiteral("rf_g"), state});
        break;
    case StateHolder::Header:
        // Lines without a state belong to the header row of their number.
        parts << QStringLiteral("EXISTS (SELECT 1 FROM dian.%1 rf_h WHERE rf_h.bianhao=%2bianhao AND rf_h.userid=%2userid "
                                "AND rf_h.guozang=:rf_g)")
                     .arg(kind.headerTable, a);
        f.binds.append({QStringLiteral("rf_g"), state});
        break;
    case StateHolder::None:
        break;
    }
    // The value of :userid is not among the binds, so applyTo() does not supply it.
    parts << a + QStringLiteral("userid=:userid");
    f.text = parts.join(QStringLiteral(" AND "));
    return f;
}

QVariantMap fitRow(const QString& table, const QVariantMap& candidates, const QVariantMap& required, QString* error)
{
    QVariantMap row;
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it)
        if (tableHas(table, it.key()))
            row.insert(it.key(), it.value());
    // Required values go in second, so they replace a candidate of the same column.
    for (auto it = required.cbegin(); it != required.cend(); ++it) {
        if (!tableHas(table, it.key())) {
            if (error)
                *error = QStringLiteral("dian.%1 has no column %2").arg(table, it.key());
            // Failure shows in *error, not in the empty map alone: a table that has none of the
            // candidates also gives an empty row. *error is not cleared on success.
            return {};
        }
        row.insert(it.key(), it.value());
    }
    // Every document row passes here: a text longer than its column is
    // refused the same on both engines.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // Only values held as QString are measured; numbers and other types pass unchecked.
        if (it.value().metaType().id() != QMetaType::QString)
            continue;
        const QString refusal = textlength::check(table, it.key(), fieldName(it.key()), it.value().toString());
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return {};
        }
    }
    return row;
}
}
