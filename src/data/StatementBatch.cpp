#include "data/StatementBatch.h"
#include "data/UnitOfWork.h"

#include <QSet>

namespace {
bool startsName(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// `text` with each of `names` (placeholders without the colon) written as
// `prefix` + name, the text between quotes left as it stands; *count gets
// the placeholders met, each use one, as the driver sends them.
QString renamed(const QString& text, const QSet<QString>& names, const QString& prefix, int* count)
{
    QString out;
    out.reserve(text.size() + names.size() * prefix.size() * 2);
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // ":name", not the second colon of a "::" cast.
        if (c == QLatin1Char(':') && i + 1 < text.size() && startsName(text.at(i + 1))
            && (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < text.size() && startsName(text.at(end)))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            ++*count;
            out += QLatin1Char(':');
            if (names.contains(name))
                out += prefix;
            out += name;
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QSet<QString> boundNames(const Sql& sql)
{
    QSet<QString> names;
    for (const auto& b : sql.binds())
        names.insert(b.first.mid(1));
    return names;
}

int placeholders(const Sql& sql)
{
    int n = 0;
    renamed(sql.text(), {}, {}, &n);
    return n;
}
}

void StatementBatch::add(const Sql& sql) { m_parts.append({sql, false}); }

void StatementBatch::add(const QList<Sql>& sqls)
{
    for (const Sql& s : sqls)
        add(s);
}

void StatementBatch::addReading(const Sql& sql, RowReader row)
{
    m_parts.append({sql, true});
    m_reader = std::move(row);
}

Sql StatementBatch::joined(const QList<Sql>& parts, int reading)
{
    Sql out;
    QStringList ctes;
    int unused = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString prefix = QStringLiteral("b%1_").arg(i);
        ctes << QStringLiteral("s%1 AS (%2)").arg(i).arg(renamed(parts[i].text(), boundNames(parts[i]), prefix, &unused));
        for (const auto& [name, value] : parts[i].binds())
            out.bind(prefix + name.mid(1), value);
    }
    out += QStringLiteral("WITH ") + ctes.join(QStringLiteral(", "))
           + (reading >= 0 ? QStringLiteral(" SELECT * FROM s%1").arg(reading) : QStringLiteral(" SELECT 1"));
    return out;
}

bool StatementBatch::run()
{
    const QList<Part> parts = std::exchange(m_parts, {});
    if (parts.isEmpty())
        return true;
    int readers = 0;
    for (const Part& p : parts) {
        readers += p.reading ? 1 : 0;
        // Each statement answers to the connection's rules on its own.
        QString why;
        if (!m_conn.admits(p.sql, &why)) {
            m_conn.fail(why, false);
            return false;
        }
    }
    if (readers > 1) {
        m_conn.fail(QStringLiteral("一批语句只能读回一条语句的结果"), false);
        return false;
    }
    if (parts.size() == 1)
        return runInTurn(parts);
    UnitOfWork unit(m_conn);
    if (!unit.isActive())
        return false;
    const bool ok = m_conn.engine() == Engine::PostgreSQL ? runJoined(parts) : runInTurn(parts);
    return ok && unit.commit();
}

bool StatementBatch::runInTurn(const QList<Part>& parts)
{
    for (const Part& p : parts) {
        const bool ok = p.reading ? m_conn.ForEach(p.sql, m_reader) : m_conn.ExecuteSQL(p.sql);
        if (!ok)
            return false;
    }
    return true;
}

bool StatementBatch::runJoined(const QList<Part>& parts)
{
    // As many statements a send as the parameter limit allows, in their order.
    const int limit = m_conn.parameterLimit();
    QList<Part> group;
    int used = 0;
    const auto send = [&] {
        if (group.isEmpty())
            return true;
        bool ok;
        if (group.size() == 1) {
            ok = runInTurn(group);
        } else {
            QList<Sql> sqls;
            int reading = -1;
            for (const Part& p : group) {
                if (p.reading)
                    reading = int(sqls.size());
                sqls << p.sql;
            }
            const Sql one = joined(sqls, reading);
            ok = reading >= 0 ? m_conn.ForEach(one, m_reader) : m_conn.ExecuteSQL(one);
        }
        group.clear();
        used = 0;
        return ok;
    };
    for (const Part& p : parts) {
        const int n = placeholders(p.sql);
        if (!group.isEmpty() && used + n > limit && !send())
            return false;
        group << p;
        used += n;
    }
    return send();
}
