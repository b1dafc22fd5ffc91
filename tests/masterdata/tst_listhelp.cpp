// The "帮助" button of the partner, customer, employee, account and opening
// lists: last in the list's row of buttons, and it opens the page of its own
// screen (the two account lists and the two opening account lists share one);
// the hint under the grid of the lists whose form has one.
#include "MasterFixture.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/ui/KemuView.h"
#include "masterdata/ui/PartnerView.h"
#include "masterdata/ui/QcKucunView.h"
#include "masterdata/ui/QcdanweiView.h"
#include "masterdata/ui/QckemuViews.h"
#include "masterdata/ui/YuangongView.h"
#include "members/ui/HyleiView.h"
#include "members/ui/HyxinxiView.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QDesktopServices>
#include <QLayout>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
using MakeListScreen = std::function<QWidget*()>;

// The layout, among `top` and those nested in it, that holds `w` itself.
QLayout* layoutHolding(QLayout* top, QWidget* w)
{
    // indexOf counts just the items `top` holds directly, so a widget in a nested layout gives -1
    // here and is left to the loop below. A null `top` comes back as null, which the caller reads
    // as "not found".
    if (!top || top->indexOf(w) >= 0)
        return top;
    // Depth first, and the first layout that holds `w` wins. An item that is a widget or a spacer
    // has a null layout(), so the call for it returns null at once and the search goes on.
    for (int i = 0; i < top->count(); ++i)
        if (QLayout* found = layoutHolding(top->itemAt(i)->layout(), w))
            return found;
    return nullptr;
}
}
// QTest::addColumn and QFETCH need the type known to Qt's meta type system. The macro has to stand
// outside the unnamed namespace, after the alias it names.
Q_DECLARE_METATYPE(MakeListScreen)

class TestListHelp : public QObject {
    Q_OBJECT
    TestDb db;
    // Filled by openUrl and emptied by init, so that during a test it holds the addresses of one
    // data row.
    QList<QUrl> opened;

public Q_SLOTS:
    // Stands in for the browser: the addresses the screens ask to open.
    void openUrl(const QUrl& url) { opened << url; }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        // QDesktopServices calls the slot by its name, so openUrl has to stay a slot that takes
        // one QUrl. The handler covers the scheme "http" alone; an address with another scheme
        // would not reach `opened`.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    }
    void cleanupTestCase()
    {
        // The registration points at this object, so it is taken back while the object still
        // exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        db.tearDown();
    }
    void init()
    {
        // QtTest calls init before every data row, after the _data function has run. The rows
        // therefore carry factories and not widgets: a screen is built only once the store has
        // been prepared.
        masterfixture::emptyStoreForOpening();
        opened.clear();
    }

    void helpButtonIsLastAndOpensTheScreensPage_data()
    {
        QTest::addColumn<MakeListScreen>("make");
        QTest::addColumn<QString>("before");  // the button left of 帮助
        // The end of the address is enough: the test compares with endsWith, so the host in front
        // is left open.
        QTest::addColumn<QString>("address");
        QTest::newRow("partners") << MakeListScreen([] { return new CDanweiView; }) << QStringLiteral("▲导出/导入")
                                  << QStringLiteral("/help/danwei.html");
        // Customers open the same page as partners. These two rows name a page file, the rows
        // below the b and id of a query.
        QTest::newRow("customers") << MakeListScreen([] { return new CKehuView; }) << QStringLiteral("▲导出/导入")
                                   << QStringLiteral("/help/danwei.html");
        QTest::newRow("employees") << MakeListScreen([] { return new CYuangongView; }) << QStringLiteral("导出EXCEL")
                                   << QStringLiteral("b=16&id=96");
        QTest::newRow("income accounts") << MakeListScreen([] { return new CKemuShouruView; })
                                         << QStringLiteral("删除科目Del") << QStringLiteral("b=16&id=98");
        QTest::newRow("expense accounts") << MakeListScreen([] { return new CKemuZhichuView; })
                                          << QStringLiteral("删除科目Del") << QStringLiteral("b=16&id=98");
        QTest::newRow("opening stock") << MakeListScreen([] { return new CQcKucunView; }) << QStringLiteral("导出EXCEL")
                                       << QStringLiteral("b=17&id=99");
        QTest::newRow("opening partners") << MakeListScreen([] { return new CQcdanweiView; })
                                          << QStringLiteral("导出EXCEL") << QStringLiteral("b=17&id=100");
        QTest::newRow("opening income") << MakeListScreen([] { return new CQcshoukemuView; })
                                        << QStringLiteral("修改期初") << QStringLiteral("b=17&id=101");
        QTest::newRow("opening expense") << MakeListScreen([] { return new CQcfukemuView; })
                                         << QStringLiteral("修改期初") << QStringLiteral("b=17&id=101");
    }
    void helpButtonIsLastAndOpensTheScreensPage()
    {
        QFETCH(MakeListScreen, make);
        QFETCH(QString, before);
        QFETCH(QString, address);
        std::unique_ptr<QWidget> screen(make());
        QPushButton* help = nullptr;
        // The whole list is walked even after a hit, so that a second button with this text fails
        // the test instead of going unnoticed.
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("帮助")) {
                QVERIFY2(!help, "two help buttons");
                help = b;
            }
        QVERIFY(help);
        // The search starts at the layout of the button's parent widget, because a row nested in
        // another layout has that same parent. The result is the layout that holds the button
        // itself.
        QLayout* row = layoutHolding(help->parentWidget()->layout(), help);
        QVERIFY(row);
        QList<QPushButton*> rowButtons;
        // Labels, spacers and nested layouts give a null cast and are passed over, so "last" means
        // last among the buttons; a stretch after 帮助 does no harm.
        for (int i = 0; i < row->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
                rowButtons << b;
        // Keeps the index size() - 2 below from going negative when 帮助 stands alone.
        QVERIFY(rowButtons.size() >= 2);
        QCOMPARE(rowButtons.last(), help);
        QCOMPARE(rowButtons.at(rowButtons.size() - 2)->text(), before);
        // The click runs the handler before it returns, so `opened` can be read on the next line
        // without waiting. Exactly one address is expected.
        help->click();
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().toString().endsWith(address), qPrintable(opened.first().toString()));
    }

    // "双击选中..." under the grid where the screen's form has it, and the
    // grid's own tip only where the screen gives one: the partner and customer
    // lists have a tip and no hint line, the card types a hint and no tip.
    void gridHintUnderTheGrid_data()
    {
        // An empty hint asks for a hidden label with no text, an empty tip for a grid without a
        // tool tip.
        QTest::addColumn<MakeListScreen>("make");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("tip");
        const QString hint = QStringLiteral("双击选中...");
        QTest::newRow("employees") << MakeListScreen([] { return new CYuangongView; }) << hint << QString();
        QTest::newRow("income accounts") << MakeListScreen([] { return new CKemuShouruView; }) << hint << QString();
        QTest::newRow("expense accounts") << MakeListScreen([] { return new CKemuZhichuView; }) << hint << QString();
        QTest::newRow("partners") << MakeListScreen([] { return new CDanweiView; }) << QString()
                                  << QStringLiteral("双击选中修改");
        QTest::newRow("customers") << MakeListScreen([] { return new CKehuView; }) << QString()
                                   << QStringLiteral("双击选中修改");
        QTest::newRow("card types") << MakeListScreen([] { return new CHyleiView; }) << hint << QString();
        QTest::newRow("members") << MakeListScreen([] { return new CHyxinxiView; }) << QString()
                                 << QStringLiteral("双击修改,右键操作会员功能");
    }
    void gridHintUnderTheGrid()
    {
        QFETCH(MakeListScreen, make);
        QFETCH(QString, hint);
        QFETCH(QString, tip);
        std::unique_ptr<QWidget> screen(make());
        // isVisible() is true only when the parents are shown as well, and the positions compared
        // below are settled by the layout on showing.
        screen->resize(1000, 600);
        screen->show();
        auto* f = screen->findChild<CListFrame*>();
        QVERIFY(f);
        QCOMPARE(f->gridHintLabel()->isVisible(), !hint.isEmpty());
        QCOMPARE(f->gridHintLabel()->text(), hint);
        // bottom() is top + height - 1: a grid at 0 with height 500 has bottom 499, so a label
        // that starts right below it at 500 passes.
        if (!hint.isEmpty())
            QVERIFY(f->gridHintLabel()->geometry().top() >= f->grid()->geometry().bottom());
        QCOMPARE(f->grid()->toolTip(), tip);
    }
};

MIRL_TEST_MAIN(TestListHelp)
#include "tst_listhelp.moc"
