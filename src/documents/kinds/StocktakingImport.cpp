/*
 * Reads a count file into entry texts and replaces the document's lines with the counted lines
 * they give. readEntries only gathers texts, decoding a text file through decodeText;
 * importEntries parses them and looks the products up. The document is written after both steps
 * have succeeded, so a refusal leaves it untouched.
 */
#include "documents/kinds/StocktakingImport.h"
#include "controls/ExcelReader.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/StocktakingEntry.h"

#include <QFile>
#include <QStringDecoder>

namespace doc::counting {

QString decodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // If no GB18030 decoder is available, the UTF-8 text with its replacement characters is
    // returned.
    QStringDecoder gb("GB18030");
    return gb.isValid() ? QString(gb.decode(bytes)) : text;
}

bool readEntries(const QString& path, bool textFile, QStringList* entries, QString* refusal)
{
    entries->clear();
    if (textFile) {
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            *refusal = msg::kImportOpenFailed;
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            *refusal = msg::kImportOpenFailed;
            return false;
        }
        // One entry a line, without its line end; a last line end starts no entry.
        QStringList lines = decodeText(bytes).split(QLatin1Char('\n'));
        // A,1 and B,2 each ended by CR LF split into three pieces, the last empty and dropped. An
        // empty line further up stays and is later refused by parseEntry.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        *entries = lines;
        return true;
    }
    ExcelSheet sheet;
    QString error;
    if (!excel::readSheet(path, &sheet, &error, QStringLiteral("Sheet1"))) {
        *refusal = msg::kImportOpenFailed;
        return false;
    }
    for (const QStringList& row : std::as_const(sheet.rows))
        *entries << (row.isEmpty() ? QString() : row.first());
    return true;
}

Imported importEntries(DocumentSession& s, const QStringList& texts)
{
    Imported out;
    QList<Entry> entries;
    entries.reserve(texts.size());
    for (const QString& t : texts) {
        Entry e;
        out.refusal = parseEntry(t, &e);
        if (out.refusal.refused())
            return out;
        entries << e;
    }
    QList<Line> lines;
    if (!countedLines(s, s.head().ckid, entries, &lines, &out.unknown)) {
        out.refusal = lookupFailed(s);
        return out;
    }
    out.lines = int(lines.size());
    s.document().lines = lines;
    // The new list is only as long as the matches, so the form's starting rows are filled up
    // again; out.lines was taken before that.
    s.ensureRows(s.kind().startRows);
    s.m_bModified = true;
    s.UpdateTotalsRow();
    return out;
}

QString skippedNotice(const QStringList& codes)
{
    constexpr int kShown = 50;
    QString text = msg::kImportSkippedCodes + codes.mid(0, kShown).join(QStringLiteral("、"));
    // The number is the total, not the rest: 60 codes show 50 and end in 等60个.
    if (codes.size() > kShown)
        text += QStringLiteral("等%1个").arg(codes.size());
    return text;
}
}
