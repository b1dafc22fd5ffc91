#pragma once
// Makes the text of a PDF written by QPdfWriter read back as the characters
// that were drawn (copy, search, pdftotext).
//
// Qt writes each embedded font's ToUnicode map by walking the font's cmap
// from U+0000 upwards and giving each glyph the first character that maps to
// it. The CJK faces map a Kangxi or CJK radical (U+2E80-U+2FDF) to the same
// glyph as the ideograph itself, so "金" reads back as "⾦" (U+2FA6) and
// "页" as "⻚" (U+2EDA); the space glyph reads back as a tab. repair()
// rewrites those entries to the ideograph (or the space) that shares the
// glyph in that very font, and fixes the cross-reference table after.
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

namespace pdftext {
// `fonts` are the faces the document was drawn with; a font of the PDF is
// matched to one of them by its PostScript name, others are left alone.
bool repair(const QString& path, const QList<QFont>& fonts, QString* error = nullptr);
// The same on the bytes of a PDF; false when they are not laid out as
// QPdfWriter writes them (nothing is changed then).
bool repairBytes(QByteArray& pdf, const QList<QFont>& fonts);
}
