#pragma once
// A file of counts that replaces a stocktaking's lines: a text file, one
// "code,count" entry a line and no header, or the first column of a
// workbook's "Sheet1" below its header row. The whole file is read and
// every entry checked before a line changes, so that a bad file leaves the
// lines typed before as they were; codes no product bears are skipped and
// named. Entries become lines as typed code entries do (StocktakingEntry.h).
#include "documents/KindBehaviour.h"

#include <QByteArray>
#include <QStringList>

namespace doc {
class DocumentSession;
}

namespace doc::counting {

// The entries of a count file; false with the screen's text when it cannot
// be opened or read.
bool readEntries(const QString& path, bool textFile, QStringList* entries, QString* refusal);
// A text file's bytes: UTF-8 when they start with its byte-order mark or
// are valid UTF-8, else GB18030 (what the old program wrote).
QString decodeText(const QByteArray& bytes);

struct Imported {
    Refusal refusal;        // the first bad entry; nothing changed
    int lines = 0;          // lines the file gave
    QStringList unknown;    // codes no product bears, each once, in file order
};
// Checks every entry, then replaces the document's lines by one line per
// entry whose code a product bears. The warehouse must have passed
// warehouseForLines.
Imported importEntries(DocumentSession& s, const QStringList& entries);
// The notice of skipped codes: the first 50, then how many there were.
QString skippedNotice(const QStringList& codes);
}
