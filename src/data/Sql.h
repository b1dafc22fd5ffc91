#pragma once
// A statement text with named placeholders (":name") and its bound values.
// Values never become part of the text.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Sql {
public:
    Sql() = default;
    Sql(const QString& text) : m_text(text) {}  // NOLINT: statements read naturally as literals
    Sql(const char* text) : m_text(QString::fromUtf8(text)) {}  // NOLINT

    // name without the leading colon
    Sql& bind(const QString& name, const QVariant& value)
    {
        m_binds.append({QLatin1Char(':') + name, value});
        return *this;
    }
    // holder with its colon, as it stands in the text: no second string
    // made per value where a statement binds hundreds of them.
    Sql& bindHolder(QString holder, const QVariant& value)
    {
        m_binds.append({std::move(holder), value});
        return *this;
    }
    Sql& operator()(const QString& name, const QVariant& value) { return bind(name, value); }
    Sql& operator+=(const QString& more)
    {
        m_text += more;
        return *this;
    }

    // Binds `values` as :<prefix>0, :<prefix>1, ... and returns those
    // placeholders joined by commas, for an IN (...) list.
    template <class T>
    QString bindList(const QString& prefix, const QList<T>& values)
    {
        const QString colonPrefix = QLatin1Char(':') + prefix;
        QString list;
        for (qsizetype i = 0; i < values.size(); ++i) {
            QString holder = numbered(colonPrefix, i);
            if (i > 0)
                list += QLatin1Char(',');
            list += holder;
            bindHolder(std::move(holder), QVariant::fromValue(values[i]));
        }
        return list;
    }

    // "<prefix><n>", for placeholders made in a loop. QString::arg and
    // QString::number format through the locale machinery, which costs more
    // than the statement's own work where a posting names hundreds of values.
    static QString numbered(QStringView prefix, qsizetype n);
    static QString numbered(QStringView prefix, qsizetype n, QChar separator, qsizetype m);

    // Calls `at(from, to)` with the span of each placeholder's name (after
    // its colon) in `text`, the text between quotes left out; ":name", not
    // the second colon of a "::" cast. Each use is one, as the drivers see
    // them.
    template <class At>
    static void eachPlaceholder(QStringView text, At at)
    {
        const qsizetype n = text.size();
        char16_t quote = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c;
                continue;
            }
            if (c == u':' && i + 1 < n && startsName(text[i + 1]) && (i == 0 || text[i - 1] != QLatin1Char(':'))) {
                qsizetype end = i + 1;
                while (end < n && startsName(text[end]))
                    ++end;
                at(i + 1, end);
                i = end - 1;
            }
        }
    }

    const QString& text() const { return m_text; }
    const QList<QPair<QString, QVariant>>& binds() const { return m_binds; }
    bool hasPlaceholder(const QString& name) const;

    // The engine plans the statement for its values on every run instead of
    // keeping one plan for any values: a search whose best plan depends on
    // how often its text occurs (PostgreSQL's trigram index or a walk of the
    // key). Statements are otherwise kept prepared with their plan.
    Sql& planForValues(bool on = true)
    {
        m_planForValues = on;
        return *this;
    }
    bool plannedForValues() const { return m_planForValues; }

private:
    static bool startsName(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    QString m_text;
    QList<QPair<QString, QVariant>> m_binds;
    bool m_planForValues = false;
};
