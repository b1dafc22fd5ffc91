/*
 * Turns a Filter into an SQL fragment with named placeholders and the values to bind. toSql()
 * walks the groups with a Builder, which looks up each field in the ColumnMap, writes the
 * comparison and collects the binds in one FilterSql. applyTo() then appends that result to a
 * plain statement or a paged query. The fragment starts with " AND ", so the receiving statement
 * must already have a WHERE condition. describe() renders the same filter as text for reading, not
 * for running.
 */
#include "controls/find/Filter.h"

#include "data/Database.h"
#include "data/Paging.h"
#include "data/Sql.h"
#include "data/TextSearch.h"

namespace find {

Filter& Filter::merge(const Filter& other)
{
    all += other.all;
    if (other.period)
        period = other.period, periodField = other.periodField;
    return *this;
}

ColumnMap::ColumnMap(std::initializer_list<std::pair<QString, QString>> pairs)
{
    for (const auto& p : pairs)
        m_map.insert(p.first, p.second);
}

// With alias "a" the field lei maps to a.lei; with an empty alias it maps to lei.
ColumnMap ColumnMap::same(const QStringList& fields, const QString& alias)
{
    ColumnMap m;
    for (const QString& f : fields)
        m.set(f, alias.isEmpty() ? f : alias + QLatin1Char('.') + f);
    return m;
}

ColumnMap& ColumnMap::set(const QString& field, const QString& expression)
{
    m_map.insert(field, expression);
    return *this;
}

void FilterSql::applyTo(Sql& sql) const
{
    sql += where;
    for (const auto& b : binds)
        sql.bind(b.first, b.second);
    // Only ever switched on here, so a filter without a text search leaves the statement's own
    // setting alone.
    if (planForValues)
        sql.planForValues();
}

void FilterSql::applyTo(PagedQuery& q) const
{
    q.where += where;
    for (const auto& b : binds)
        q.bind(b.first, b.second);
    // The OR keeps a flag that an earlier filter set on the same query.
    q.planForValues = q.planForValues || planForValues;
}

namespace {
// Builds the parts of one toSql() call. It holds the map by reference, so the map must outlive it,
// and numbers its placeholders across all groups.
class Builder {
public:
    Builder(const ColumnMap& m, Engine e, const QString& prefix) : m_map(m), m_engine(e), m_prefix(prefix) {}

    FilterSql out;

    QString column(const QString& field)
    {
        if (!m_map.has(field)) {
            out.ok = false;
            out.error = QStringLiteral("field without column: ") + field;
            // NULL only lets the building go on; with ok false, toSql() throws this text away.
            return QStringLiteral("NULL");
        }
        return m_map.expression(field);
    }

    QString placeholder(const QVariant& v)
    {
        // With prefix "flt" the first value is stored under "flt0" and the SQL gets ":flt0". The
        // running number keeps names distinct within one filter.
        const QString name = m_prefix + QString::number(m_next++);
        out.binds.append({name, v});
        return QLatin1Char(':') + name;
    }

    // Conditions of which any may hold; "contains" of one value over several
    // fields is one search, which a text index may answer.
    QString group(const QList<Condition>& cs)
    {
        // cs must not be empty, since first() is read below; toSql() skips empty groups. Two
        // fields that both contain "茶" become one search over two expressions, but "茶" in one and
        // "酒" in the other become two conditions joined by OR.
        bool oneSearch = true;
        for (const Condition& c : cs)
            oneSearch = oneSearch && c.op == Op::Contains && c.value == cs.first().value;
        QStringList parts;
        if (oneSearch) {
            for (const Condition& c : cs)
                parts << column(c.field);
            return contains(parts, cs.first().value.toString());
        }
        for (const Condition& c : cs)
            parts << condition(c);
        return parts.join(QStringLiteral(" OR "));
    }

    QString contains(const QStringList& exprs, const QString& typed)
    {
        // The callback lets the search bind its own values through the same numbering, so they
        // cannot collide with those of other conditions.
        const textsearch::Match m = textsearch::match(m_engine, exprs, typed, m_map.searchFrom(),
                                                      [this](const QVariant& v) { return placeholder(v); });
        out.planForValues = out.planForValues || m.planForValues;
        return m.condition;
    }

    QString condition(const Condition& c)
    {
        const QString col = column(c.field);
        switch (c.op) {
        case Op::Contains:
            // The search condition may be a compound one, so it gets its own brackets before
            // group() joins it with OR.
            return QLatin1Char('(') + contains({col}, c.value.toString()) + QLatin1Char(')');
        case Op::Equals:
            return col + QStringLiteral(" = ") + placeholder(c.value);
        case Op::LessThanField:
            return col + QStringLiteral(" < ") + column(c.otherField);
        case Op::InCategory: {
            // The path itself or anything below it: " 食品" matches " 食品/饮料"
            // but not " 食品机械".
            const QString path = c.value.toString();
            // The two placeholder() calls may run in either order; binding by name keeps each
            // value with its own marker. A single arg() call also leaves a percent sign inside col
            // untouched.
            return QStringLiteral("(%1 = %2 OR %1 LIKE %3%4)")
                .arg(col, placeholder(path), placeholder(dialect::prefixPattern(path + QLatin1Char('/'))),
                     dialect::kEscape);
        }
        }
        // Each Op returns above, so only a value outside the enum gets here, and it matches no
        // row.
        return QStringLiteral("1=0");
    }

private:
    const ColumnMap& m_map;
    Engine m_engine;
    QString m_prefix;
    int m_next = 0;
};
}

FilterSql toSql(const Filter& f, const ColumnMap& columns, Engine engine, const QString& prefix)
{
    Builder b(columns, engine, prefix);
    for (const AnyOf& group : f.all) {
        if (group.conditions.isEmpty())
            continue;
        // The brackets keep the ORs of a group from mixing with the ANDs around it. One Equals on
        // lei, mapped to a.lei, gives " AND (a.lei = :flt0)".
        b.out.where += QStringLiteral(" AND (") + b.group(group.conditions) + QLatin1Char(')');
    }
    if (f.period) {
        const QString col = b.column(f.periodField);
        // The upper bound is exclusive, so times late on the last day still count.
        b.out.where += QStringLiteral(" AND %1 >= %2 AND %1 < %3")
                           .arg(col, b.placeholder(f.period->from), b.placeholder(f.period->toExclusive));
    }
    if (!b.out.ok)
        b.out.where = QStringLiteral(" AND 1=0");  // a mapping fault lists nothing rather than everything
    return b.out;
}

FilterSql toSql(const Filter& f, const ColumnMap& columns, const QString& prefix)
{
    return toSql(f, columns, Database::engine(), prefix);
}

QString describe(const Filter& f)
{
    // Indexed by int(c.op), so the order must follow the enumerators of Op.
    static const char* ops[] = {"contains", "=", "<", "in category"};
    QStringList groups;
    for (const AnyOf& g : f.all) {
        QStringList parts;
        for (const Condition& c : g.conditions)
            parts << QStringLiteral("%1 %2 %3")
                         .arg(c.field, QLatin1String(ops[int(c.op)]),
                              c.op == Op::LessThanField ? c.otherField : QLatin1Char('"') + c.value.toString() + QLatin1Char('"'));
        // Only groups of several conditions get brackets; value(0) gives an empty text for a group
        // without conditions.
        groups << (parts.size() > 1 ? QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')') : parts.value(0));
    }
    if (f.period)
        groups << QStringLiteral("%1 in [%2, %3)").arg(f.periodField, f.period->from, f.period->toExclusive);
    return groups.join(QStringLiteral(" and "));
}
}
