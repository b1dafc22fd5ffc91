#include "data/StatementBatch.h"
#include "data/UnitOfWork.h"

#include <QSet>

namespace {
// `text` with each of `names` (placeholders without the colon) written as
// `prefix` + name. A joined batch renames every value of every part: the
// text goes over in pieces between the renamed names, not a character at a
// time, and the names are looked up as views, not copied.
QString renamed(QStringView text, const QSet<QStringView>& names, QStringView prefix)
{
    QString out;
    out.reserve(text.size() + names.size() * prefix.size() + 16);
    qsizetype copied = 0;
    Sql::eachPlaceholder(text, [&](qsizetype from, qsizetype to) {
        if (!names.contains(text.sliced(from, to - from)))
            return;
        out.append(text.sliced(copied, from - copied));
        out.append(prefix);
        copied = from;
    });
    out.append(text.sliced(copied));
    return out;
}

// The names `sql` binds, without their colons, as views of its own binds.
QSet<QStringView> boundNames(const Sql& sql)
{
    QSet<QStringView> names;
    names.reserve(sql.binds().size());
    for (const auto& b : sql.binds())
        names.insert(QStringView(b.first).sliced(1));
    return names;
}

int placeholders(const Sql& sql)
{
    int n = 0;
    Sql::eachPlaceholder(sql.text(), [&n](qsizetype, qsizetype) { ++n; });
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

namespace {
// A joined text with the placeholders its parts' values take, in the order
// of the parts and their binds. A posting joins the same parts' texts with
// the same names every time (the lines of a 10-line receipt, their
// movements, ...): the text is made once and found again by them.
struct JoinedShape {
    QStringList texts;  // the parts' texts
    QStringList names;  // the parts' bound names, in order
    int reading = -1;
    QString text;
    QStringList holders;  // the renamed names, as `names`
};

size_t keyOf(const QList<Sql>& parts, int reading)
{
    size_t h = qHash(reading);
    for (const Sql& p : parts) {
        h = qHashMulti(h, p.text(), p.binds().size());
        for (const auto& b : p.binds())
            h = qHashMulti(h, b.first);
    }
    return h;
}

bool sameParts(const JoinedShape& shape, const QList<Sql>& parts, int reading)
{
    if (shape.reading != reading || shape.texts.size() != parts.size())
        return false;
    qsizetype n = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (shape.texts[i] != parts[i].text())
            return false;
        for (const auto& b : parts[i].binds())
            if (n >= shape.names.size() || shape.names[n++] != b.first)
                return false;
    }
    return n == shape.names.size();
}

JoinedShape joinedShape(const QList<Sql>& parts, int reading)
{
    JoinedShape shape;
    shape.reading = reading;
    QString text = QStringLiteral("WITH ");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString prefix = Sql::numbered(u"b", i) + QLatin1Char('_');
        if (i > 0)
            text += QLatin1String(", ");
        text += Sql::numbered(u"s", i) + QLatin1String(" AS (");
        text += renamed(parts[i].text(), boundNames(parts[i]), prefix);
        text += QLatin1Char(')');
        shape.texts << parts[i].text();
        for (const auto& b : parts[i].binds()) {
            const QString& name = b.first;
            QString holder;
            holder.reserve(name.size() + prefix.size());
            holder += QLatin1Char(':');
            holder += prefix;
            holder += QStringView(name).sliced(1);
            shape.names << name;
            shape.holders << std::move(holder);
        }
    }
    text += reading >= 0 ? QLatin1String(" SELECT * FROM ") + Sql::numbered(u"s", reading) : QStringLiteral(" SELECT 1");
    shape.text = std::move(text);
    return shape;
}
}

Sql StatementBatch::joined(const QList<Sql>& parts, int reading)
{
    // Kept by a hash of the parts' texts and names, each checked whole when
    // found; bounded, as the texts vary with the number of lines.
    thread_local QMultiHash<size_t, JoinedShape> shapes;
    const size_t key = keyOf(parts, reading);
    const JoinedShape* shape = nullptr;
    for (auto it = shapes.constFind(key); it != shapes.cend() && it.key() == key && !shape; ++it)
        if (sameParts(*it, parts, reading))
            shape = &*it;
    if (!shape) {
        if (shapes.size() >= 64)
            shapes.clear();
        shape = &*shapes.insert(key, joinedShape(parts, reading));
    }
    Sql out(shape->text);
    qsizetype n = 0;
    for (const Sql& p : parts)
        for (const auto& b : p.binds())
            out.bindHolder(shape->holders[n++], b.second);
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

bool StatementBatch::runLater()
{
    m_later = true;
    const bool ok = run();
    m_later = false;
    return ok;
}

bool StatementBatch::execute(const Sql& sql) { return m_later ? m_conn.ExecuteLater(sql) : m_conn.ExecuteSQL(sql); }

bool StatementBatch::runInTurn(const QList<Part>& parts)
{
    for (const Part& p : parts) {
        const bool ok = p.reading ? m_conn.ForEach(p.sql, m_reader) : execute(p.sql);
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
            ok = reading >= 0 ? m_conn.ForEach(one, m_reader) : execute(one);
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
