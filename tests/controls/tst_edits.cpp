// Filtered edit boxes: what typing and pasting leave in the field, and the
// completion on leaving it; the period dialog's bounds.
#include "app/MirlApp.h"
#include "controls/PeriodRange.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/FontNameCombo.h"
#include "controls/ui/IconButton.h"
#include "controls/ui/XzsjdDlg.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Drives filtered line edits, a font combo, an icon button and a period dialog through Qt events
// and direct calls, then compares the text or state they end in. In the edit tests a row names a
// kind, this function builds the matching field under the given parent, and the slot sets text and
// cursor before acting on it. A kind without its own branch gets a CZimuEdit, which is how the
// zimu rows work. The period dialog reports through theApp, which outlives it, so tests that read
// theApp back first put it into a known state.
QLineEdit* makeEdit(const QString& kind, QWidget* parent)
{
    if (kind == "amount")
        return new CJineEdit(parent);
    if (kind == "quantity")
        return new CShuliangEdit(parent);
    if (kind == "limit60")
        return new CLimitEdit60(parent);
    if (kind == "limit150")
        return new CLimitEdit150(parent);
    return new CZimuEdit(parent);
}
}

// QtTest runs the private slots; filterData stands outside that section and is reached through
// typedInput_data.
class TestEdits : public QObject {
    Q_OBJECT

    void filterData()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");  // text already there, cursor at `cursor`
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("after");
        QTest::newRow("amount digits") << "amount" << "" << 0 << "12.34" << "12.34";
        // Two decimals are there already, so a 5 at position 5 would make 12.345 and is dropped.
        // At position 0, in the next row, it lengthens the whole part to 512.34.
        QTest::newRow("amount third decimal refused") << "amount" << "12.34" << 5 << "5" << "12.34";
        QTest::newRow("amount digit before point with full decimals") << "amount" << "12.34" << 0 << "5" << "512.34";
        QTest::newRow("amount second point") << "amount" << "12.3" << 4 << "." << "12.3";
        // A point needs a digit before it: at the front of 12, or right behind a lone minus, it is
        // refused.
        QTest::newRow("amount point first refused") << "amount" << "12" << 0 << "." << "12";
        QTest::newRow("amount point after minus refused") << "amount" << "-" << 1 << "." << "-";
        QTest::newRow("amount minus at start") << "amount" << "5" << 0 << "-" << "-5";
        QTest::newRow("amount second minus") << "amount" << "-5" << 0 << "-" << "-5";
        QTest::newRow("amount minus inside") << "amount" << "5" << 1 << "-" << "5";
        // Keys are judged one by one, so the refused letters do not take the 1 between them down.
        QTest::newRow("amount letters") << "amount" << "" << 0 << "a1b" << "1";
        QTest::newRow("quantity five decimals") << "quantity" << "" << 0 << "1.234567" << "1.23456";
        QTest::newRow("limit60 ascii") << "limit60" << "" << 0 << QString(70, 'x') << QString(60, 'x');
        QTest::newRow("limit150 full") << "limit150" << QString(149, 'a') << 149 << QStringLiteral("bc") << QString(149, 'a') + "b";
        QTest::newRow("letters digits") << "zimu" << "" << 0 << "abc123" << "abc123";
        QTest::newRow("letters refuse blank underscore minus") << "zimu" << "" << 0 << "a b_c-1" << "abc1";
    }

private Q_SLOTS:
    void typedInput_data() { filterData(); }
    void typedInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, input);
        QFETCH(QString, after);
        QWidget w;
        QLineEdit* e = makeEdit(kind, &w);
        w.show();
        e->setText(before);
        // setText leaves the cursor at the end, so the row's position must be set after it.
        e->setCursorPosition(cursor);
        e->setFocus();
        QTest::keyClicks(e, input);
        QCOMPARE(e->text(), after);
    }

    void pastedInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("amount number") << "amount" << "" << 0 << "-12.5" << "-12.5";
        // A paste into an amount goes in whole or not at all: the third decimal leaves the field
        // empty instead of 1.23. The limit fields below cut to fit.
        QTest::newRow("amount too many decimals") << "amount" << "" << 0 << "1.234" << "";
        QTest::newRow("amount text") << "amount" << "7" << 1 << "abc" << "7";
        QTest::newRow("amount point into full") << "amount" << "12" << 2 << ".345" << "12";
        QTest::newRow("amount minus inside") << "amount" << "12" << 1 << "-" << "12";
        // QChar::isDigit is true for this character, so a filter resting on it would let it
        // through.
        QTest::newRow("amount full-width digit") << "amount" << "" << 0 << QStringLiteral("１") << "";
        // A Chinese character counts as two: 40 of them make 80, and the 30 kept make exactly 60.
        QTest::newRow("limit60 chinese counts two") << "limit60" << "" << 0 << QString(40, QChar(0x5F20)) << QString(30, QChar(0x5F20));
        // One place is free and the Chinese character needs two. The b behind it would fit alone
        // but goes too, because the cut keeps a leading part and skips nothing.
        QTest::newRow("limit150 chinese into the last byte") << "limit150" << QString(149, 'a') << 149 << QStringLiteral("张b")
                                                             << QString(149, 'a');
        QTest::newRow("quantity") << "quantity" << "" << 0 << "0.12345" << "0.12345";
        QTest::newRow("limit60 cut to fit") << "limit60" << QString(50, 'x') << 50 << QString(20, 'y')
                                            << QString(50, 'x') + QString(10, 'y');
        // Five places are free: two characters use four, a third would need two. The text ends at
        // 59 and no character is split.
        QTest::newRow("limit60 chinese cut") << "limit60" << QString(55, 'x') << 55 << QStringLiteral("张三李四")
                                             << QString(55, 'x') + QStringLiteral("张三");
        QTest::newRow("letters with blank") << "zimu" << "ab" << 2 << "c d" << "ab";
    }
    void pastedInput()
    {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QWidget w;
        QLineEdit* e = makeEdit(kind, &w);
        w.show();
        e->setText(before);
        e->setCursorPosition(cursor);
        e->insert(pasted);  // what the context menu's paste does with the clipboard text
        QCOMPARE(e->text(), after);
        QApplication::clipboard()->setText(pasted);
        // The insertion above may have changed the field, so text and cursor are put back before
        // the clipboard way is tried.
        e->setText(before);
        e->setCursorPosition(cursor);
        e->paste();
        if (QApplication::clipboard()->text() == pasted)  // a clipboard exists on this platform
            QCOMPARE(e->text(), after);
    }

    void leavingTheField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("amount empty") << "amount" << "" << "0.00";
        // A lone minus is no number and ends like an empty field: 0.00 in an amount, nothing in a
        // quantity.
        QTest::newRow("amount minus") << "amount" << "-" << "0.00";
        QTest::newRow("amount whole") << "amount" << "7" << "7.00";
        QTest::newRow("amount negative") << "amount" << "-5" << "-5.00";
        QTest::newRow("amount one decimal") << "amount" << "7.1" << "7.10";
        QTest::newRow("amount point only") << "amount" << "3." << "3.00";
        QTest::newRow("amount no leading zero") << "amount" << ".5" << ".50";
        // setText gets past the filter, so three decimals can stand here. Completion fills up
        // short fractions and neither rounds nor cuts long ones.
        QTest::newRow("amount set by program") << "amount" << "7.123" << "7.123";
        QTest::newRow("quantity minus") << "quantity" << "-" << "";
        QTest::newRow("quantity whole") << "quantity" << "5" << "5";
        QTest::newRow("quantity empty") << "quantity" << "" << "";
    }
    void leavingTheField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QWidget w;
        QLineEdit* e = makeEdit(kind, &w);
        QLineEdit other(&w);
        w.show();
        // The outcome of the wait is ignored, as a platform may not activate windows. The
        // focus-out event is sent by hand below, so the test does not depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&w) || true);
        e->setText(text);
        e->setFocus();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
        QCOMPARE(e->text(), after);
    }

    // The font combo is flat; the mouse over it raises its frame, a press
    // on its button sinks it, leaving flattens it again.
    void fontComboFrameFollowsTheMouse()
    {
        CFontNameCombo c;
        c.FillFontList(4);
        c.resize(200, 24);
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QEvent leave(QEvent::Leave);  // wherever the platform put the pointer
        QApplication::sendEvent(&c, &leave);
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Flat);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), c.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&c, &enter);
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Raised);
        // The press below is synthetic and moves no pointer. The real one is put on the same spot,
        // 5 pixels from the right edge, to match the later check that closing the popup leaves the
        // frame raised.
        QCursor::setPos(c.mapToGlobal(QPoint(195, 12)));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(195, 12), c.mapToGlobal(QPointF(195, 12)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&c, &press);
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Pressed);
        c.hidePopup();
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Raised);
        QApplication::sendEvent(&c, &leave);
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Flat);
        // The enter event that raised the frame before must leave a disabled combo flat.
        c.setEnabled(false);
        QApplication::sendEvent(&c, &enter);
        QCOMPARE(c.frameState(), CFontNameCombo::Frame::Flat);
    }

    // Every face of the font combo, the recent ones too, has the small font
    // picture before its name; the separator has none.
    void fontComboFacesHaveTheirPicture()
    {
        CFontNameCombo c;
        c.FillFontList(4);
        QVERIFY(c.count() > 0);
        // The chosen face is listed among the recent ones as well as in its old place, so even a
        // single installed font gives the two faces demanded at the end.
        c.chooseFace(c.itemText(c.count() - 1));
        int faces = 0;
        for (int i = 0; i < c.count(); ++i) {
            if (c.itemText(i).isEmpty())
                continue;  // the separator under the recent faces
            QVERIFY2(!c.itemIcon(i).isNull(), qPrintable(c.itemText(i)));
            ++faces;
        }
        QVERIFY(faces >= 2);
    }

    void iconButtonColours()
    {
        CIconButton b(QStringLiteral("添加行"));
        // The return value tells the outcome: 3 for the index 6, 0 once a colour is stored.
        QCOMPARE(b.SetColor(6, Qt::red), 3);
        QCOMPARE(b.SetColor(0, QColor(135, 206, 235)), 0);
        QCOMPARE(b.color(0), QColor(135, 206, 235));
        b.resize(70, 24);
        QPixmap pm(16, 16);
        pm.fill(Qt::blue);
        QCOMPARE(b.SetIcon(QIcon(pm)), 0);
        // Beside a text the icon stands 3 from the left and is centred in height: (24 - 16) / 2 =
        // 4.
        QCOMPARE(b.iconRect(false), QRect(3, 4, 16, 16));
        b.setText(QString());
        // Without a text it is centred across too: (70 - 16) / 2 = 27. Passing true shifts it by
        // one right and down.
        QCOMPARE(b.iconRect(false), QRect(27, 4, 16, 16));
        QCOMPARE(b.iconRect(true), QRect(28, 5, 16, 16));
    }

    void periodBounds_data()
    {
        QTest::addColumn<bool>("byMonth");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("kaishi");
        QTest::addColumn<QString>("jieshu");
        QTest::addColumn<QString>("toExclusive");
        // A range leaves year and month at 0 in theApp. The last day counts in full, so jieshu is
        // its last second and toExclusive the midnight after it.
        QTest::newRow("range") << false << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 0 << 0
                               << "2024-05-01 00:00:00" << "2024-05-31 23:59:59" << "2024-06-01 00:00:00";
        QTest::newRow("one day") << false << QDate(2024, 2, 29) << QDate(2024, 2, 29) << 0 << 0
                                 << "2024-02-29 00:00:00" << "2024-02-29 23:59:59" << "2024-03-01 00:00:00";
        QTest::newRow("year end") << false << QDate(2023, 12, 1) << QDate(2023, 12, 31) << 0 << 0
                                  << "2023-12-01 00:00:00" << "2023-12-31 23:59:59" << "2024-01-01 00:00:00";
        // Month rows leave both dates invalid, since that branch does not use them. The last day
        // follows the calendar: 29 in February 2024, and December ends at 1 January of the next
        // year.
        QTest::newRow("leap February") << true << QDate() << QDate() << 2024 << 2
                                       << "2024-02-01 00:00:00" << "2024-02-29 23:59:59" << "2024-03-01 00:00:00";
        QTest::newRow("December") << true << QDate() << QDate() << 2025 << 12
                                  << "2025-12-01 00:00:00" << "2025-12-31 23:59:59" << "2026-01-01 00:00:00";
    }
    void periodBounds()
    {
        QFETCH(bool, byMonth);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, kaishi);
        QFETCH(QString, jieshu);
        QFETCH(QString, toExclusive);
        // theApp keeps its values between rows; without clearing, bounds left by the row before
        // could hide a dialog that writes nothing.
        period::clearApp();
        CXzsjdDlg dlg;
        if (byMonth) {
            dlg.monthRadio()->setChecked(true);
            QVERIFY(!dlg.fromEdit()->isEnabled());
            QVERIFY(dlg.yearBox()->isEnabled());
            dlg.yearBox()->setValue(year);
            // The list counts from 0, so December is index 11.
            dlg.monthBox()->setCurrentIndex(month - 1);
        } else {
            QVERIFY(dlg.fromEdit()->isEnabled());
            QVERIFY(!dlg.yearBox()->isEnabled());
            dlg.fromEdit()->setDate(from);
            dlg.toEdit()->setDate(to);
        }
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(theApp.m_strKaishi, kaishi);
        QCOMPARE(theApp.m_strJieshu, jieshu);
        QCOMPARE(theApp.m_nYear, year);
        QCOMPARE(theApp.m_nMonth, month);
        // appPeriod reads the bounds back from theApp as a half-open period: an end of 23:59:59
        // becomes 00:00:00 of the next day.
        const dialect::Period p = period::appPeriod();
        QCOMPARE(p.from, kaishi);
        QCOMPARE(p.toExclusive, toExclusive);
    }

    void periodCancelWritesNothing()
    {
        period::setAppRange(QDate(2020, 1, 1), QDate(2020, 1, 31));
        CXzsjdDlg dlg;
        // Switching to month mode makes the dialog differ from the stored range, so a reject that
        // wrote anyway would show.
        dlg.monthRadio()->setChecked(true);
        dlg.reject();
        QCOMPARE(theApp.m_strKaishi, QStringLiteral("2020-01-01 00:00:00"));
        QCOMPARE(theApp.m_strJieshu, QStringLiteral("2020-01-31 23:59:59"));
    }

    void periodOpensOnThisMonth()
    {
        CXzsjdDlg dlg;
        const QDate today = QDate::currentDate();
        QCOMPARE(dlg.fromEdit()->date(), QDate(today.year(), today.month(), 1));
        // The month is padded to two digits, so May is looked for as 05.
        QCOMPARE(dlg.monthBox()->currentText(), QString::asprintf("%2.2d", today.month()));
        // With this tag the dialog starts at today instead of the first of the month.
        CXzsjdDlg tagged(nullptr, QStringLiteral("hyczmx"));
        QCOMPARE(tagged.fromEdit()->date(), today);
        // The arrows stop at 1995 and 2050.
        dlg.yearBox()->setValue(2050);
        // stepBy does what the arrows do; at the upper bound it must neither pass 2050 nor wrap
        // round to 1995.
        dlg.yearBox()->stepBy(1);
        QCOMPARE(dlg.yearBox()->value(), 2050);
        QCOMPARE(dlg.yearBox()->text(), QStringLiteral("2050"));
    }
};

MIRL_TEST_MAIN(TestEdits)
#include "tst_edits.moc"
