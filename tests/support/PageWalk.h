#pragma once
// A list's pages against its whole ordered set: the rows of the statement
// the export reads, and the rows every way of turning the pages shows
// (forward to the end and back to the start, the last page, a jump).
#include "controls/ListPager.h"
#include "data/AdoConn.h"

#include <QSqlRecord>
#include <QtTest>

namespace pagewalk {

using Rows = QList<QVector<QVariant>>;

inline Rows pageRows(const ListPager& p) { return Rows(p.rows().begin(), p.rows().end()); }

// Every row of the pager's whole filtered, ordered set, in order.
inline Rows wholeSet(CAdoConn& conn, const ListPager& p)
{
    Rows whole;
    const bool read = conn.ForEach(p.allRowsSql(), [&](const QSqlRecord& r) {
        QVector<QVariant> row(r.count());
        for (int c = 0; c < r.count(); ++c)
            row[c] = r.value(c);
        whole.append(row);
        return true;
    });
    if (!read)
        qWarning("%s", qPrintable(conn.lastError()));
    return whole;
}

// Walks `p` (refreshed, on its first page) every way and compares each page with `whole`.
inline void compareEveryWalk(ListPager& p, const Rows& whole)
{
    const int size = p.pageSize();
    Rows forward = pageRows(p), backward;
    while (p.page() < p.pages() - 1) {
        QVERIFY2(p.nextPage(), qPrintable(p.lastError()));
        forward += pageRows(p);
    }
    QCOMPARE(forward, whole);
    while (p.page() > 0) {
        backward = pageRows(p) + backward;
        QVERIFY2(p.previousPage(), qPrintable(p.lastError()));
    }
    QCOMPARE(pageRows(p) + backward, whole);
    QVERIFY(p.lastPage());
    QCOMPARE(pageRows(p), whole.mid((p.pages() - 1) * size));
    QVERIFY(p.goToPage(1));
    QCOMPARE(pageRows(p), whole.mid(size, size));
    if (p.pages() > 2) {
        QVERIFY(p.nextPage());
        QCOMPARE(pageRows(p), whole.mid(2 * size, size));
    }
}

}
