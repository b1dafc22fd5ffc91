/*
 * Builds a one-sheet Excel workbook in memory and writes it to disk as a compound file. The
 * workbook stream comes first: global records, then the sheet's records, put together by small
 * little-endian helpers that append to a byte array. That stream is then padded to 512-byte
 * sectors and wrapped in a header, one allocation sector and one directory sector. Several fields
 * hold positions or counts that follow from this layout, so a change to what is appended, or in
 * which order, must be carried through to those numbers.
 */
#include "support/BiffWriter.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace biff {
namespace {

void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}

// The length field has 16 bits and nothing here splits a long record, so the data must stay below
// 65536 bytes.
void record(QByteArray& out, quint16 type, const QByteArray& data)
{
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}

QByteArray utf16(const QString& s)
{
    QByteArray b;
    for (QChar c : s)
        put16(b, c.unicode());
    return b;
}

QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

QByteArray xf(bool styleXf)
{
    QByteArray d;
    put16(d, 0);                     // font
    put16(d, 0);                     // number format: General
    // The low four bits are flags and the upper twelve the parent: 0xFFF5 is a style without a
    // parent, 0x0001 a cell format based on style XF 0.
    put16(d, styleXf ? 0xFFF5 : 0x0001);  // type and parent
    put16(d, 0x0020);                // alignment
    put16(d, 0);
    put32(d, 0);
    put32(d, 0);
    put16(d, 0x20C0);
    return d;
}

QByteArray workbookStream(const QString& sheetName, const QList<QVariantList>& rows)
{
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 1200);
    record(globals, 0x0042, cp);
    QByteArray font;  // one font, Arial 10pt
    put16(font, 200);
    put16(font, 0);
    put16(font, 0x7FFF);
    put16(font, 400);
    put16(font, 0);
    font.append(char(0)).append(char(0)).append(char(0)).append(char(0));
    font.append(char(5)).append(char(1)).append(utf16(QStringLiteral("Arial")));
    for (int i = 0; i < 4; ++i)
        record(globals, 0x0031, font);
    // The fifteen style formats take indexes 0 to 14, which makes the cell format after them
    // number 15, the index the cell records name.
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(true));
    record(globals, 0x00E0, xf(false));  // XF 15: cells
    const QByteArray name = utf16(sheetName);
    QByteArray boundsheet;
    put32(boundsheet, 0);  // patched below
    put16(boundsheet, 0);
    boundsheet.append(char(sheetName.size())).append(char(1)).append(name);
    // Taken before the record is appended: the 4 skips its type and length, so this points at the
    // offset field itself.
    const int boundsheetAt = globals.size() + 4;
    record(globals, 0x0085, boundsheet);
    record(globals, 0x000A, {});

    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    int cols = 0;
    for (const QVariantList& r : rows)
        cols = std::max(cols, int(r.size()));
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(rows.size()));
    put16(dim, 0);
    put16(dim, quint16(cols));
    put16(dim, 0);
    record(sheet, 0x0200, dim);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Excel writes no cell for an empty text (a zero-length LABEL is
            // refused by readers).
            if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            QByteArray d;
            put16(d, quint16(r));
            put16(d, quint16(c));
            put16(d, 15);
            if (v.typeId() == QMetaType::QString) {
                const QString s = v.toString();
                put16(d, quint16(s.size()));
                d.append(char(1)).append(utf16(s));
                record(sheet, 0x0204, d);  // LABEL
            } else {
                double x = v.toDouble();
                char raw[8];
                std::memcpy(raw, &x, 8);
                d.append(raw, 8);
                record(sheet, 0x0203, d);  // NUMBER
            }
        }
    }
    record(sheet, 0x000A, {});

    QByteArray stream = globals + sheet;
    // The sheet's first record lands right after the globals, so their size is its offset in the
    // stream.
    qToLittleEndian<quint32>(quint32(globals.size()), stream.data() + boundsheetAt);
    return stream;
}
}

bool writeXls(const QString& path, const QString& sheetName, const QList<QVariantList>& rows)
{
    QByteArray wb = workbookStream(sheetName, rows);
    const quint32 streamSize = quint32(wb.size());
    // Streams below 4096 bytes would belong in the mini stream; padding keeps
    // the file to plain sectors, and the size recorded stays the real one.
    if (wb.size() < 4096)
        wb.append(QByteArray(4096 - wb.size(), '\0'));
    if (wb.size() % 512)
        wb.append(QByteArray(512 - wb.size() % 512, '\0'));
    const quint32 nData = quint32(wb.size() / 512);
    // A 512-byte FAT sector has 128 four-byte entries, and two go to the FAT and the directory.
    // That leaves 126 data sectors, or 64512 bytes; more fails before the file is opened, so an
    // existing one stays untouched.
    if (nData + 2 > 128)
        return false;  // one FAT sector is enough for the fixtures

    QByteArray header;
    header.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);           // directory sectors (v3: 0)
    put32(header, 1);           // FAT sectors
    put32(header, 1);           // first directory sector
    put32(header, 0);
    put32(header, 4096);        // mini stream cutoff
    put32(header, 0xFFFFFFFE);  // no mini FAT
    put32(header, 0);
    put32(header, 0xFFFFFFFE);  // no DIFAT sectors
    put32(header, 0);
    put32(header, 0);  // DIFAT[0]: the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);

    QByteArray fat;
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    // Data starts at sector 2, and each entry names the next sector. With 8 data sectors, entries
    // 2 to 8 hold 3 to 9 and entry 9 ends the chain.
    for (quint32 s = 0; s < nData; ++s)
        put32(fat, s + 1 < nData ? 2 + s + 1 : 0xFFFFFFFE);
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);

    // Makes one 128-byte directory entry. The name field is 64 bytes with its terminator, so a
    // name has at most 31 UTF-16 units; the recorded length counts bytes, 18 for "Workbook".
    auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        QByteArray n = utf16(name);
        n.append(2, '\0');
        e.append(n);
        e.append(QByteArray(64 - n.size(), '\0'));
        put16(e, quint16(name.isEmpty() ? 0 : n.size()));
        e.append(char(type)).append(char(1));
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir;
    dir.append(entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0));
    dir.append(entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, streamSize));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    dir.append(entry(QString(), 0, 0xFFFFFFFF, 0xFFFFFFFF, 0));

    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Sectors are numbered from after the header, so this order makes the FAT sector 0, the
    // directory 1 and the workbook 2 onwards, as the fields above say.
    f.write(header);
    f.write(fat);
    f.write(dir);
    f.write(wb);
    return f.error() == QFile::NoError;
}
}
