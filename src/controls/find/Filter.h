#pragma once
// A list filter as data: which field, how it is compared, with which value,
// and an optional period. Find and query dialogs hand these to the list
// screens; the screen maps each field to an expression of its own query
// (ColumnMap) and toSql() turns the filter into a fragment with placeholders
// and the values to bind. No typed character ever becomes SQL text.
#include "data/ConnectionSettings.h"
#include "data/Dialect.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class Sql;
struct PagedQuery;

namespace find {

enum class Op {
    Contains,      // field contains the value (case-insensitive, blanks = "anything between")
    Equals,        // field equals the value
    LessThanField, // field < otherField (no value): "receivable not fully received"
    InCategory,    // category path column is the value or lies below it
};

struct Condition {
    QString field;       // logical field, see find/Fields.h
    Op op = Op::Contains;
    QVariant value;
    QString otherField;  // LessThanField only

    bool operator==(const Condition& o) const
    {
        return field == o.field && op == o.op && value == o.value && otherField == o.otherField;
    }
};

// Conditions that hold when any one of them holds.
struct AnyOf {
    QList<Condition> conditions;
    bool operator==(const AnyOf& o) const { return conditions == o.conditions; }
};

struct Filter {
    QList<AnyOf> all;                     // every group must hold
    std::optional<dialect::Period> period;
    QString periodField = QStringLiteral("shijian");

    bool isEmpty() const { return all.isEmpty() && !period; }
    Filter& add(const Condition& c)
    {
        all.append(AnyOf{{c}});
        return *this;
    }
    Filter& addAny(const QList<Condition>& cs)
    {
        if (!cs.isEmpty())
            all.append(AnyOf{cs});
        return *this;
    }
    // Both filters must hold.
    Filter& merge(const Filter& other);
};

// Logical field -> SQL expression of the calling screen's query ("a.spming",
// "(SELECT lei FROM dian.hylei WHERE ...)"). Expressions are code constants.
class ColumnMap {
public:
    ColumnMap() = default;
    ColumnMap(std::initializer_list<std::pair<QString, QString>> pairs);
    // Fields that are columns of the same name, optionally behind an alias.
    static ColumnMap same(const QStringList& fields, const QString& alias = QString());

    ColumnMap& set(const QString& field, const QString& expression);
    bool has(const QString& field) const { return m_map.contains(field); }
    QString expression(const QString& field) const { return m_map.value(field); }

    // The FROM clause of the screen's query: a text index of its tables may
    // then answer "contains" conditions (textsearch::match).
    ColumnMap& searchIn(const QString& from)
    {
        m_from = from;
        return *this;
    }
    const QString& searchFrom() const { return m_from; }

private:
    QHash<QString, QString> m_map;
    QString m_from;
};

struct FilterSql {
    QString where;  // "" or " AND (...) AND ..." to append to the screen's own WHERE
    QList<QPair<QString, QVariant>> binds;  // names without colon
    bool ok = true;
    QString error;  // a field the screen did not map
    bool planForValues = false;  // a search whose plan depends on its text (Sql::planForValues)

    void applyTo(Sql& sql) const;
    void applyTo(PagedQuery& q) const;
};

// `prefix` names the placeholders (":<prefix>0", ...) so that two filters can
// share one statement.
FilterSql toSql(const Filter& f, const ColumnMap& columns, Engine engine,
                const QString& prefix = QStringLiteral("flt"));
// Same, on the engine of the central database.
FilterSql toSql(const Filter& f, const ColumnMap& columns, const QString& prefix = QStringLiteral("flt"));

// Readable form for logs and test failures.
QString describe(const Filter& f);
}
