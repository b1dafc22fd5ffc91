// The scenario file: reading it and writing a generated one.
#include "Scenario.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace scenario {
QString textOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

namespace {
// The line cells by their key in the file.
struct Cell {
    const char* key;
    // A pointer to the field, so one table drives both linesOf and linesJson; a cell added to it
    // is read and written alike.
    QString LineSpec::*member;
};
const Cell kCells[] = {{"product", &LineSpec::product},   {"account", &LineSpec::account}, {"quantity", &LineSpec::quantity},
                       {"count", &LineSpec::counted},     {"price", &LineSpec::price},     {"discount", &LineSpec::discount},
                       {"amount", &LineSpec::amount},     {"note", &LineSpec::note}};

// An element that is not an object still yields a line, with all its table cells empty, so line
// positions match the file.
QList<LineSpec> linesOf(const QJsonArray& a)
{
    QList<LineSpec> out;
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        LineSpec l;
        for (const Cell& c : kCells)
            l.*c.member = textOf(o, QLatin1String(c.key));
        out << l;
    }
    return out;
}

QJsonArray linesJson(const QList<LineSpec>& lines)
{
    QJsonArray out;
    for (const LineSpec& l : lines) {
        QJsonObject o;
        for (const Cell& c : kCells)
            if (!(l.*c.member).isEmpty())
                o.insert(QLatin1String(c.key), l.*c.member);
        out << o;
    }
    return out;
}

// parse accepts only these; an action not listed here is refused before any of its fields are
// used.
const QStringList kActions{kPost, kDraft, kTemplate, kPostDraft, kPostTemplate, kReverse};
}

// On failure error is set and out keeps the master and the entries read before the bad one, so
// callers must not use it after false.
bool parse(const QByteArray& json, Scenario* out, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !d.isObject()) {
        *error = QStringLiteral("JSON: %1 at %2").arg(pe.errorString()).arg(pe.offset);
        return false;
    }
    out->master = d.object().value(QStringLiteral("master")).toObject();
    out->documents.clear();
    for (const QJsonValue& v : d.object().value(QStringLiteral("documents")).toArray()) {
        const QJsonObject o = v.toObject();
        // Without an "action" key the default of DocSpec stands. toJson omits the key for kPost,
        // so reading its output back needs that default to be kPost.
        DocSpec s;
        if (o.contains(QStringLiteral("action")))
            s.action = textOf(o, QStringLiteral("action"));
        // Entries are appended only when complete, so size() + 1 is the 1-based position of this
        // one: with two read, the message says document 3.
        if (!kActions.contains(s.action)) {
            *error = QStringLiteral("document %1: unknown action \"%2\"").arg(out->documents.size() + 1).arg(s.action);
            return false;
        }
        s.kind = textOf(o, QStringLiteral("kind"));
        // A new document needs its kind; a stored one finds it on its row.
        if (s.kind.isEmpty() && (s.action == kPost || s.action == kDraft || s.action == kTemplate)) {
            *error = QStringLiteral("document %1: no kind").arg(out->documents.size() + 1);
            return false;
        }
        s.as = textOf(o, QStringLiteral("as"));
        s.number = textOf(o, QStringLiteral("number"));
        s.name = textOf(o, QStringLiteral("name"));
        // Only keys in kHeaderKeys are taken; others are ignored without an error. A key that is
        // present but empty is kept, unlike an absent one.
        for (const QString& key : kHeaderKeys)
            if (o.contains(key))
                s.header.insert(key, textOf(o, key));
        for (const QJsonValue& q : o.value(QStringLiteral("yes")).toArray())
            s.yes << q.toString();
        s.lines = linesOf(o.value(QStringLiteral("lines")).toArray());
        s.lines2 = linesOf(o.value(QStringLiteral("lines2")).toArray());
        out->documents << s;
    }
    return true;
}

QByteArray toJson(const Scenario& s)
{
    QJsonArray docs;
    for (const DocSpec& d : s.documents) {
        QJsonObject o;
        if (d.action != kPost)
            o.insert(QStringLiteral("action"), d.action);
        for (const auto& [key, text] : {std::pair{"kind", d.kind}, std::pair{"as", d.as}, std::pair{"number", d.number},
                                        std::pair{"name", d.name}})
            if (!text.isEmpty())
                o.insert(QLatin1String(key), text);
        // Header values lie flat beside "kind" and "number" in the entry; insert replaces, so a
        // header key must not share a name with those.
        for (auto it = d.header.cbegin(); it != d.header.cend(); ++it)
            o.insert(it.key(), it.value());
        if (!d.yes.isEmpty())
            o.insert(QStringLiteral("yes"), QJsonArray::fromStringList(d.yes));
        if (!d.lines.isEmpty())
            o.insert(QStringLiteral("lines"), linesJson(d.lines));
        if (!d.lines2.isEmpty())
            o.insert(QStringLiteral("lines2"), linesJson(d.lines2));
        docs << o;
    }
    return QJsonDocument(QJsonObject{{"master", s.master}, {"documents", docs}}).toJson(QJsonDocument::Indented);
}
}
