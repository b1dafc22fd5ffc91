/*
 * Corrects the text that a finished PDF gives back on copy or search, where a glyph shared by two
 * characters was mapped to the less useful one. repair reads the file and repairBytes matches its
 * Type0 fonts by name to the given fonts. For each match repairMap parses the ToUnicode map, asks
 * the Face for better characters and writes the entries anew. PdfFile gathers these changes as
 * edits against the unchanged bytes, and commit applies them together with the shifted
 * cross-reference offsets, so it must come last.
 */
#include "printing/PdfTextMap.h"

#include <QFile>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <map>

namespace pdftext {
namespace {

using Text = QList<char16_t>;  // UTF-16 units a character code reads back as

// Name id 6 of the font's 'name' table.
QString postscriptName(const QRawFont& f)
{
    const QByteArray t = f.fontTable("name");
    const auto* d = reinterpret_cast<const uchar*>(t.constData());
    if (t.size() < 6)
        return {};
    const int count = qFromBigEndian<quint16>(d + 2);
    const int strings = qFromBigEndian<quint16>(d + 4);
    // Records of 12 bytes follow the 6-byte header; the bound stops at the last record that lies
    // wholly inside the table.
    for (int i = 0; i < count && 6 + i * 12 + 12 <= t.size(); ++i) {
        const uchar* rec = d + 6 + i * 12;
        const quint16 platform = qFromBigEndian<quint16>(rec);
        const int length = qFromBigEndian<quint16>(rec + 8);
        const int offset = strings + qFromBigEndian<quint16>(rec + 10);
        // Passes over other name ids and strings that would run past the table's end.
        if (qFromBigEndian<quint16>(rec + 6) != 6 || offset + length > t.size())
            continue;
        if (platform == 1)
            return QString::fromLatin1(t.mid(offset, length));
        QString s;  // Unicode and Windows platforms: UTF-16BE
        for (int k = 0; k + 1 < length; k += 2)
            s += QChar(qFromBigEndian<quint16>(d + offset + k));
        return s;
    }
    return {};
}

// Names compared without the separators writers put in or replace.
QString nameKey(QString n)
{
    // "ABC-Def Bold" and "ABCDef,Bold" both become "abcdefbold".
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return n.toLower();
}

// One face of the document and, built on first need, the ideograph each of
// its glyphs stands for.
struct Face {
    QRawFont raw;
    // Glyph index to character; filled by addRange the first time preferred needs it.
    QHash<quint32, char16_t> ideograph;

    quint32 glyph(char16_t c) const
    {
        const QChar ch(c);
        quint32 g = 0;
        int n = 1;
        // 0 is the missing glyph, so it also serves as the answer for a failed lookup.
        return raw.glyphIndexesForChars(&ch, 1, &g, &n) ? g : 0;
    }

    void addRange(char16_t first, char16_t last)
    {
        QList<QChar> chars;
        // The counter is wider than char16_t, so it cannot wrap around at the end of the range.
        for (char32_t c = first; c <= last; ++c)
            chars << QChar(char16_t(c));
        QList<quint32> glyphs(chars.size());
        int n = int(glyphs.size());
        if (!raw.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &n))
            return;
        for (int i = 0; i < n; ++i)
            if (glyphs.at(i) != 0 && !ideograph.contains(glyphs.at(i)))
                ideograph.insert(glyphs.at(i), chars.at(i).unicode());
    }

    // What a glyph that the map gives as `c` should read back as.
    char16_t preferred(char16_t c)
    {
        if (c == u'\t')
            return glyph(c) != 0 && glyph(c) == glyph(u' ') ? u' ' : c;
        // Only the CJK radical blocks are replaced. If a font draws U+2F00 and U+4E00 with one
        // glyph, a map entry of U+2F00 becomes U+4E00.
        if (c < 0x2E80 || c > 0x2FDF)
            return c;
        if (ideograph.isEmpty()) {
            addRange(0x4E00, 0x9FFF);  // the unified ideographs first
            addRange(0x3400, 0x4DBF);
        }
        // A radical with a glyph of its own, or one the font lacks, stays as it is.
        return ideograph.value(glyph(c), c);
    }
};

QByteArray hex(const Text& t)
{
    QByteArray out;
    for (char16_t u : t)
        out += QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    return out;
}

Text units(const QByteArray& hexDigits)
{
    Text out;
    // Four digits make one unit, so "D840DC00" gives a surrogate pair of two; fewer than four
    // digits left at the end are dropped.
    for (int i = 0; i + 4 <= hexDigits.size(); i += 4)
        out << char16_t(hexDigits.mid(i, 4).toUInt(nullptr, 16));
    return out;
}

// The bfrange and bfchar entries of a ToUnicode map, by character code.
bool parseMap(const QByteArray& body, std::map<uint, Text>* out)
{
    // The body is first cut into tokens: a hex string with its angle brackets, a single square
    // bracket, or a word.
    QList<QByteArray> tokens;
    for (int i = 0; i < body.size();) {
        const char c = body.at(i);
        if (QChar::isSpace(uchar(c))) {
            ++i;
        } else if (c == '<') {
            const int end = body.indexOf('>', i);
            if (end < 0)
                return false;
            tokens << body.mid(i, end - i + 1);
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens << QByteArray(1, c);
            ++i;
        } else {
            int end = i;
            // A word also ends at an opening bracket, so "beginbfchar<0005>" splits in two even
            // without a space.
            while (end < body.size() && !QChar::isSpace(uchar(body.at(end))) && body.at(end) != '<'
                   && body.at(end) != '[')
                ++end;
            tokens << body.mid(i, end - i);
            i = end;
        }
    }
    auto isHex = [](const QByteArray& t) { return t.startsWith('<') && t.endsWith('>'); };
    auto digits = [](const QByteArray& t) { return t.mid(1, t.size() - 2); };
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i) == "beginbfchar") {
            // Entries are pairs of code and text; the loop stops at the first token that is not
            // hex, and that has to be the closing word, or the whole map is refused.
            for (++i; i + 1 < tokens.size() && isHex(tokens.at(i)); i += 2)
                (*out)[digits(tokens.at(i)).toUInt(nullptr, 16)] = units(digits(tokens.at(i + 1)));
            if (i >= tokens.size() || tokens.at(i) != "endbfchar")
                return false;
        } else if (tokens.at(i) == "beginbfrange") {
            for (++i; i + 2 < tokens.size() && isHex(tokens.at(i)); ) {
                const uint lo = digits(tokens.at(i)).toUInt(nullptr, 16);
                const uint hi = digits(tokens.at(i + 1)).toUInt(nullptr, 16);
                // Refuses reversed ranges and bounds the loops below to 65536 codes.
                if (hi < lo || hi - lo > 0xFFFF)
                    return false;
                i += 2;
                if (tokens.at(i) == "[") {
                    // With an array each code has its own text: <0001> <0002> [<4E00> <4E8C>] maps
                    // 1 to U+4E00 and 2 to U+4E8C.
                    uint code = lo;
                    for (++i; i < tokens.size() && isHex(tokens.at(i)); ++i)
                        (*out)[code++] = units(digits(tokens.at(i)));
                    if (i >= tokens.size() || tokens.at(i) != "]")
                        return false;
                    ++i;
                } else {
                    Text t = units(digits(tokens.at(i)));
                    if (t.isEmpty())
                        return false;
                    // With a single text its last unit counts up with the code: <0005> <0007>
                    // <0041> maps 5, 6 and 7 to U+0041, U+0042 and U+0043.
                    for (uint code = lo; code <= hi; ++code, ++t.last())
                        (*out)[code] = t;
                    ++i;
                }
            }
            if (i >= tokens.size() || tokens.at(i) != "endbfrange")
                return false;
        }
    }
    return true;
}

// Ranges are not rebuilt: every code gets a bfchar line of its own, in ascending order, such as
// "<0005> <4E00>". This lets one code of a former range change alone.
QByteArray writeMap(const std::map<uint, Text>& entries)
{
    QByteArray out;
    QByteArray block;
    int n = 0;
    auto flush = [&] {
        if (n > 0)
            out += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        n = 0;
    };
    for (const auto& [code, text] : entries) {
        block += '<' + QByteArray::number(code, 16).rightJustified(4, '0').toUpper() + "> <" + hex(text) + ">\n";
        if (++n == 100)  // the most a block may hold
            flush();
    }
    // Writes the last, partly filled block; flush does nothing when no entries are left.
    flush();
    return out;
}

// A replacement whose position and length refer to the bytes before any edit.
struct Edit {
    qsizetype pos;
    qsizetype length;
    QByteArray bytes;
};

struct XrefEntry {
    qsizetype entryPos;  // where the entry's ten offset digits are
    qsizetype offset;
};

// Works on the caller's bytes by reference. They stay untouched until commit, which keeps the
// offsets in m_objects valid while streams are being queued.
class PdfFile {
public:
    explicit PdfFile(QByteArray& bytes) : m_pdf(bytes) {}

    bool readXref()
    {
        const qsizetype sx = m_pdf.lastIndexOf("startxref");
        if (sx < 0)
            return false;
        static const QRegularExpression num(QStringLiteral("^startxref\\s+(\\d+)"));
        const auto m = num.match(QString::fromLatin1(m_pdf.mid(sx, 40)));
        if (!m.hasMatch())
            return false;
        // Latin-1 turns one byte into one character, so positions in the match are byte positions
        // in the file; the same holds for the other matches here.
        m_startxrefDigits = sx + m.capturedStart(1);
        m_startxrefLength = m.capturedLength(1);
        qsizetype pos = m.captured(1).toLongLong();
        // Reads the plain cross-reference table; a file whose startxref points to anything else is
        // refused.
        if (!m_pdf.mid(pos, 4).startsWith("xref"))
            return false;
        pos += 4;
        for (;;) {
            while (pos < m_pdf.size() && QChar::isSpace(uchar(m_pdf.at(pos))))
                ++pos;
            const qsizetype eol = m_pdf.indexOf('\n', pos);
            const QList<QByteArray> head = m_pdf.mid(pos, eol - pos).trimmed().split(' ');
            if (eol < 0 || head.size() != 2)
                break;  // "trailer"
            bool ok1 = false, ok2 = false;
            const int first = head.at(0).toInt(&ok1);
            const int count = head.at(1).toInt(&ok2);
            if (!ok1 || !ok2)
                return false;
            // A header such as "0 12" means that twelve entries follow, numbered from object 0, of
            // exactly 20 bytes each.
            pos = eol + 1;
            for (int i = 0; i < count; ++i, pos += 20) {
                const QByteArray e = m_pdf.mid(pos, 20);
                if (e.size() != 20)
                    return false;
                // Ten offset digits, a space, five generation digits and a space put the type at
                // index 17; free entries are not recorded.
                if (e.at(17) == 'n')
                    m_objects.insert(first + i, {pos, e.left(10).toLongLong()});
            }
        }
        return !m_objects.isEmpty();
    }

    // The object's text up to its stream or its end.
    QByteArray dict(int object) const
    {
        const qsizetype start = m_objects.value(object).offset;
        const qsizetype end = m_pdf.indexOf("endobj", start);
        const qsizetype stream = m_pdf.indexOf("stream", start);
        // Stopping at the stream keeps its data out of the searches made on this text. An object
        // without one ends at endobj, and a later object's stream does not count.
        return m_pdf.mid(start, (stream >= 0 && stream < end ? stream : end) - start);
    }

    QList<int> objects() const { return m_objects.keys(); }
    bool has(int object) const { return m_objects.contains(object); }

    // Replaces the data of an unfiltered stream object and its length.
    bool replaceStream(int object, const std::function<bool(QByteArray*)>& change)
    {
        const qsizetype start = m_objects.value(object).offset;
        const QByteArray d = dict(object);
        static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)(\\s+0\\s+R)?"));
        const auto m = lengthRe.match(QString::fromLatin1(d));
        // Filtered data cannot be edited as text, so such a stream is left alone.
        if (!m.hasMatch() || d.contains("/Filter") || !m_pdf.mid(start + d.size(), 6).startsWith("stream"))
            return false;
        // The data begins after the word "stream" and its line end, which is CR LF or LF; anything
        // else is refused.
        qsizetype data = start + d.size() + 6;
        if (m_pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (m_pdf.at(data) == '\n')
            data += 1;
        else
            return false;
        // A length kept in an object of its own ("9 0 R") is edited there.
        qsizetype lengthPos = start + m.capturedStart(1);
        qsizetype lengthSize = m.capturedLength(1);
        if (m.capturedLength(2) > 0) {
            const int ref = m.captured(1).toInt();
            if (!has(ref))
                return false;
            static const QRegularExpression valueRe(QStringLiteral("^\\d+\\s+\\d+\\s+obj\\s+(\\d+)"));
            const qsizetype refStart = m_objects.value(ref).offset;
            const auto v = valueRe.match(QString::fromLatin1(m_pdf.mid(refStart, 60)));
            if (!v.hasMatch())
                return false;
            // For "/Length 9 0 R" the edit now aims at the number inside object 9 instead of at
            // the reference.
            lengthPos = refStart + v.capturedStart(1);
            lengthSize = v.capturedLength(1);
        }
        const qsizetype length = m_pdf.mid(lengthPos, lengthSize).toLongLong();
        if (data + length > m_pdf.size())
            return false;
        QByteArray body = m_pdf.mid(data, length);
        // Nothing has been queued yet, so a refused change leaves the stream and its length as
        // they were.
        if (!change(&body))
            return false;
        m_edits.append({data, length, body});
        // Data and length are queued together, because a reader relies on the stored length to
        // find the stream's end.
        m_edits.append({lengthPos, lengthSize, QByteArray::number(body.size())});
        return true;
    }

    // Applies the edits and moves the cross-reference offsets with them.
    void commit()
    {
        if (m_edits.isEmpty())
            return;
        std::sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) { return a.pos < b.pos; });
        // Adds up the growth of the edits before an old position. If an edit at 500 grows by 12
        // bytes, an object at 800 moves to 812 and one at 300 stays.
        auto moved = [this](qsizetype old) {
            qsizetype shift = 0;
            for (const Edit& e : m_edits)
                if (e.pos < old)
                    shift += e.bytes.size() - e.length;
            return old + shift;
        };
        // Entries and startxref lie after every object; their positions move too.
        QList<Edit> xref;
        for (const XrefEntry& e : std::as_const(m_objects))
            xref.append({e.entryPos, 10, QByteArray::number(moved(e.offset)).rightJustified(10, '0')});
        const qsizetype oldXref = m_pdf.mid(m_startxrefDigits, m_startxrefLength).toLongLong();
        xref.append({m_startxrefDigits, m_startxrefLength, QByteArray::number(moved(oldXref))});
        QList<Edit> all = m_edits + xref;
        // Applied from the end of the file backwards, so a replacement does not disturb the
        // positions still to come.
        std::sort(all.begin(), all.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
        for (const Edit& e : all)
            m_pdf.replace(e.pos, e.length, e.bytes);
    }

private:
    QByteArray& m_pdf;
    QMap<int, XrefEntry> m_objects;
    QList<Edit> m_edits;
    qsizetype m_startxrefDigits = 0;
    qsizetype m_startxrefLength = 0;
};

// Rewrites the entries of one ToUnicode map; false when nothing changes.
bool repairMap(QByteArray* cmap, Face& face)
{
    const qsizetype from = cmap->indexOf("endcodespacerange");
    const qsizetype to = cmap->lastIndexOf("endcmap");
    if (from < 0 || to < from)
        return false;
    // Only what lies between the code space range and the last endcmap is replaced; the map's
    // header and closing lines are kept.
    const qsizetype bodyStart = from + qsizetype(strlen("endcodespacerange"));
    std::map<uint, Text> entries;
    if (!parseMap(cmap->mid(bodyStart, to - bodyStart), &entries))
        return false;
    bool changed = false;
    for (auto& [code, text] : entries) {
        // Codes that read back as several units, such as ligatures or surrogate pairs, are kept as
        // they are.
        if (text.size() != 1)
            continue;
        const char16_t better = face.preferred(text.first());
        if (better != text.first()) {
            text.first() = better;
            changed = true;
        }
    }
    // Without a better character the original bytes stay, even though writeMap would lay them out
    // differently.
    if (!changed)
        return false;
    cmap->replace(bodyStart, to - bodyStart, "\n" + writeMap(entries));
    return true;
}
}

// False only when the cross-reference table cannot be read; true does not say that anything was
// changed.
bool repairBytes(QByteArray& pdf, const QList<QFont>& fonts)
{
    QHash<QString, Face> faces;
    for (QFont f : fonts) {
        f.setStyleStrategy(QFont::PreferNoShaping);
        Face face{QRawFont::fromFont(f), {}};
        const QString name = nameKey(postscriptName(face.raw));
        // The first font with a given name is kept; fonts without a readable name cannot be
        // matched and are left out.
        if (face.raw.isValid() && !name.isEmpty() && !faces.contains(name))
            faces.insert(name, face);
    }
    PdfFile file(pdf);
    if (!file.readXref())
        return false;
    static const QRegularExpression baseRe(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    static const QRegularExpression toUnicodeRe(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    for (int object : file.objects()) {
        const QString d = QString::fromLatin1(file.dict(object));
        if (!d.contains(QLatin1String("/Type0")))
            continue;
        const auto base = baseRe.match(d);
        const auto map = toUnicodeRe.match(d);
        if (!base.hasMatch() || !map.hasMatch())
            continue;
        // A subset font's name may carry a "ABCDEF+" tag.
        QString name = base.captured(1);
        // "ABCDEF+Name" becomes "Name"; without a plus sign indexOf gives -1, so the cut starts at
        // 0 and keeps the whole name.
        name = name.mid(name.indexOf(QLatin1Char('+')) + 1);
        const auto face = faces.find(nameKey(name));
        if (face == faces.end() || !file.has(map.captured(1).toInt()))
            continue;
        // The result is ignored on purpose, since a map that needs no change is no failure. The
        // face goes in by reference, so its glyph table is built once and serves later fonts of
        // the same name.
        file.replaceStream(map.captured(1).toInt(), [&](QByteArray* cmap) { return repairMap(cmap, *face); });
    }
    file.commit();
    return true;
}

bool repair(const QString& path, const QList<QFont>& fonts, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QByteArray pdf = in.readAll();
    in.close();
    const QByteArray before = pdf;
    // A file whose structure could not be read also counts as success here and is not rewritten.
    if (!repairBytes(pdf, fonts) || pdf == before)
        return true;  // nothing to mend: the file stays as written
    QSaveFile out(path);
    // QSaveFile puts the new file in place at commit, so a failed open or write leaves the
    // existing PDF whole.
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}
}
