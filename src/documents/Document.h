#pragma once
// A document as the screen holds it: header fields and one or two lists of
// lines, the open mode and the number. Texts are kept as typed; the session
// reads numbers from them.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace doc {

// Product columns shown on a line (from shangpin and its category).
inline const QStringList kProductColumns{QStringLiteral("spming"), QStringLiteral("bianma"), QStringLiteral("huohao"),
                                         QStringLiteral("quan"),   QStringLiteral("fguige"), QStringLiteral("guige"),
                                         QStringLiteral("chandi"), QStringLiteral("danwei")};

// One line: a product line, or an account line of a payment or receipt.
struct Line {
    qint64 spid = 0;       // 0: no product
    QVariantMap product;   // kProductColumns (and linshou where the kind shows the retail price)
    QString shu, jia, jine, beizhu;
    QString zhekou;        // discount in percent (sales family)
    QString book;          // book quantity the count is compared with (stocktaking)
    QString account;       // account code kemu.bianhao (payments and receipts)
    QString accountName;   // its name, for the screen
    // Values of the kind's own line columns, by column name.
    QVariantMap extra;
    // Drawn red: its code matched several products, the first was taken (stocktaking).
    bool flagged = false;

    bool isProduct() const { return spid > 0; }
    bool isAccount() const { return !account.isEmpty(); }
    // A line that counts: a product or an account.
    bool isFilled() const { return isProduct() || isAccount(); }
    QString name() const { return isProduct() ? product.value(QStringLiteral("spming")).toString() : accountName; }
};

struct Header {
    QString number;
    QString partner, handler, clerk, warehouse, warehouse2, store, member, payMethod;
    qint64 dwid = 0, handlerYgid = 0, clerkYgid = 0, ckid = 0, ckid2 = 0, did = 0, hyid = 0, fsid = 0;
    QDate date;  // entry date (录单日期)
    QString memo;
    // The document's booked and settled amounts: payable/paid, receivable/
    // received, or the exchange's two differences, as the kind names them.
    QString payable = QStringLiteral("0");
    QString paid = QStringLiteral("0");
    // Values of the kind's own header columns, by column name.
    QVariantMap extra;
};

// Which header field a refusal points at, so that the screen can focus it.
enum class Field { None, Partner, Handler, Number, Warehouse, Warehouse2, Store, Member, PayMethod, Search, Paid, Lines };

struct Document {
    Header head;
    QList<Line> lines;   // list 0 (the exchange: goods taken back)
    QList<Line> second;  // list 1: the kind's second grid (the exchange: goods given out)

    QList<Line>& list(int i) { return i == 0 ? lines : second; }
    const QList<Line>& list(int i) const { return i == 0 ? lines : second; }
    static int filled(const QList<Line>& l)
    {
        int n = 0;
        for (const Line& x : l)
            n += x.isFilled();
        return n;
    }
    int productLines() const { return filled(lines) + filled(second); }
};
}
