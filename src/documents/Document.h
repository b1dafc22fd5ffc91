#pragma once
// A document as the screen holds it: header fields and lines, the open mode
// and the number. Texts are kept as typed; the session reads numbers from them.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace doc {

// Product columns shown on a line (from shangpin and its category).
inline const QStringList kProductColumns{QStringLiteral("spming"), QStringLiteral("bianma"), QStringLiteral("huohao"),
                                         QStringLiteral("quan"),   QStringLiteral("fguige"), QStringLiteral("guige"),
                                         QStringLiteral("chandi"), QStringLiteral("danwei")};

struct Line {
    qint64 spid = 0;       // 0: a free row
    QVariantMap product;   // kProductColumns
    QString shu, jia, jine, beizhu;
    bool isProduct() const { return spid > 0; }
};

struct Header {
    QString number;
    QString partner, handler, clerk, warehouse;
    qint64 dwid = 0, handlerYgid = 0, clerkYgid = 0, ckid = 0;
    QDate date;  // entry date (录单日期)
    QString memo;
    QString payable = QStringLiteral("0");
    QString paid = QStringLiteral("0");
};

// Which header field a refusal points at, so that the screen can focus it.
enum class Field { None, Partner, Handler, Number, Warehouse, Search, Paid, Lines };

struct Document {
    Header head;
    QList<Line> lines;
    int productLines() const
    {
        int n = 0;
        for (const Line& l : lines)
            n += l.isProduct();
        return n;
    }
};
}
