#pragma once
// QR Code (Model 2) encoder: text in, module matrix out. Headless; the
// picture is drawn by qrpicture (printing library).
//
//     CQrEncode qr;
//     qr.SetErrorLevel('M'); qr.SetMode('B'); qr.SetVersion(7);
//     QrMatrix m = qr.Encode(url);
//
// All tables (Galois field, generator polynomials, block structure, module
// placement) are computed here from the rules of ISO/IEC 18004; nothing is
// read from files.
#include <QByteArray>

// The symbol without quiet zone; dark(x, y) with x the column, y the row.
struct QrMatrix {
    int size = 0;        // modules per side; 0 when no symbol could be built
    QByteArray modules;  // size * size bytes, row by row, 1 = dark

    bool isEmpty() const { return size == 0; }
    bool dark(int x, int y) const { return modules.at(y * size + x) != 0; }
};

class CQrEncode {
public:
    CQrEncode() = default;

    // 'M' (and any unknown letter), 'L', 'H', 'Q'; upper case only.
    void SetErrorLevel(char letter) { m_chLevel = letter; }
    // 1-40, or 0 for the smallest version that fits; other values are ignored.
    void SetVersion(int version);
    // 'N' numeric, 'A' alphanumeric, anything else 8-bit bytes.
    void SetMode(char letter) { m_chMode = letter; }

    int version() const { return m_nVersion; }  // the automatic choice is written back
    int levelIndex() const;                     // the format's two-bit level indicator
    int lastMask() const { return m_nMask; }    // mask chosen by the last Encode

    // An empty text gives a 1 x 1 light matrix; a text that does not fit the
    // version (or any version) gives an empty matrix.
    QrMatrix Encode(const QByteArray& text);
    QrMatrix Encode(const char* text, int length) { return Encode(QByteArray(text, qMax(0, length))); }

    // Data capacity in bits of a version (1-40) at a level index (0 M, 1 L, 2 H, 3 Q).
    static int dataBits(int version, int levelIndex);

private:
    char m_chLevel = 'M';
    char m_chMode = 'B';
    int m_nVersion = 0;
    int m_nMask = -1;
};
