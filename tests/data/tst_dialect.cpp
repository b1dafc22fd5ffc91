/*
 * Pins down the exact texts the dialect helpers produce for search patterns, date periods and
 * times. The first two tests are data-driven: Qt Test runs the test method once for each row its
 * _data method adds, and QFETCH picks that row's columns by name. The time test needs no rows and
 * compares directly.
 */
#include "data/Dialect.h"
#include "support/TestMain.h"

#include <QtTest>

class TestDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void containsPattern_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << QStringLiteral("可乐") << QStringLiteral("%可乐%");
        // A typed % must match itself, so it is escaped and then wrapped: 50% becomes %50\%%. The
        // doubled backslash is only C++ spelling.
        QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("%50\\%%");
        QTest::newRow("underscore") << QStringLiteral("a_b") << QStringLiteral("%a\\_b%");
        QTest::newRow("backslash") << QStringLiteral("c:\\x") << QStringLiteral("%c:\\\\x%");
        // Outer blanks vanish and the inner run of two becomes a single %.
        QTest::newRow("blanks mean anything between") << QStringLiteral(" 红  茶 ") << QStringLiteral("%红%茶%");
        QTest::newRow("quote stays a character") << QStringLiteral("O'Brien") << QStringLiteral("%O'Brien%");
    }
    void containsPattern()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        QCOMPARE(dialect::containsPattern(typed), pattern);
    }

    void periods_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("toExclusive");
        // The last day is given inclusively, so January 31 yields February 1 as the exclusive end.
        QTest::newRow("days") << "days" << "2026-01-01 00:00:00" << "2026-02-01 00:00:00";
        QTest::newRow("month december") << "month" << "2026-12-01 00:00:00" << "2027-01-01 00:00:00";
        QTest::newRow("year") << "year" << "2026-01-01 00:00:00" << "2027-01-01 00:00:00";
    }
    void periods()
    {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QString, toExclusive);
        dialect::Period p = kind == QLatin1String("days") ? dialect::Period::days(QDate(2026, 1, 1), QDate(2026, 1, 31))
                          : kind == QLatin1String("month") ? dialect::Period::month(2026, 12)
                                                            : dialect::Period::year(2026);
        QCOMPARE(p.from, from);
        QCOMPARE(p.toExclusive, toExclusive);
    }

    void timeText()
    {
        // Milliseconds are cut off, not rounded: 7.890 seconds stays 07.
        QCOMPARE(dialect::timeText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890))), QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(dialect::timeText(QStringLiteral("2026-03-04T05:06:07.123")), QStringLiteral("2026-03-04 05:06:07"));
        QVERIFY(dialect::timeText(QVariant()).isEmpty());
    }
};

MIRL_TEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
