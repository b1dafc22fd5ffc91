// The list frame on both engines: the grid shows one page with its running
// numbers and the totals row of the whole filter, the status line follows
// the page, the export writes exactly the filtered rows in list order, and
// page turns show the wait box only once a read has been slow.
#include "ProductsList.h"
#include "app/MirlApp.h"
#include "controls/ExcelReader.h"
#include "controls/ui/ListFrame.h"
#include "data/Database.h"
#include "reports/StockMovements.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QTableView>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScrollBar>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <sqlite3.h>

namespace {
// A read of `table` that waits for `holdMs`: a slow server as the list sees
// it. On PostgreSQL another connection, on a thread of its own, holds a lock
// that keeps readers waiting. On SQLite (WAL) no writer keeps a reader
// waiting: the reading connection itself stops once for that long.
class ReadBlocker {
public:
    ReadBlocker(const QString& table, int holdMs)
    {
        if (Database::engine() == Engine::SQLite) {
            const QVariant h = Database::connection(Database::centralName()).driver()->handle();
            m_handle = *static_cast<sqlite3* const*>(h.data());
            m_pause = holdMs;
            sqlite3_progress_handler(m_handle, 10, &ReadBlocker::pauseOnce, this);
            m_locked = true;
            return;
        }
        m_thread = std::thread([this, table, holdMs] {
            QString error;
            const QString name = QStringLiteral("blocker");
            if (Database::openCentral(name, &error)) {
                QSqlQuery q(Database::connection(name));
                m_locked = q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
                m_ready = true;
                if (m_locked)
                    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                q.exec(QStringLiteral("ROLLBACK"));
            }
            m_ready = true;
            Database::closeAll();
        });
        while (!m_ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ReadBlocker()
    {
        if (m_handle)
            sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        if (m_thread.joinable())
            m_thread.join();
    }
    bool locked() const { return m_locked; }

private:
    static int pauseOnce(void* self)
    {
        if (const int ms = static_cast<ReadBlocker*>(self)->m_pause.exchange(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return 0;
    }
    std::thread m_thread;
    std::atomic<bool> m_ready{false}, m_locked{false};
    sqlite3* m_handle = nullptr;
    std::atomic<int> m_pause{0};
};
}  // namespace

class TestListFrame : public QObject {
    Q_OBJECT
    TestDb db;

    static ListSpec spec() { return productslist::spec(); }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = QStringLiteral("1");
        theApp.m_strJibie = QStringLiteral("系统管理员");
        theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
        productslist::seed();
    }
    void cleanupTestCase() { db.tearDown(); }

    void pagesAndTotals()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.waitForCount());
        QAbstractItemModel* m = f.grid()->model();
        QCOMPARE(m->rowCount(), 11);  // ten rows and the totals row
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("商品24"));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("24.50"));
        QCOMPARE(m->index(10, 0).data().toString(), QStringLiteral("  合计:"));
        QCOMPARE(m->index(10, 3).data().toString(), QStringLiteral("312.50"));
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第1页"));
        f.OnLastPage();
        QCOMPARE(m->rowCount(), 6);
        QCOMPARE(m->index(4, 2).data().toString(), QStringLiteral("商品00"));
        QCOMPARE(m->index(4, 0).data().toString(), QStringLiteral("5"));
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("总记录:25条,3页,每页显示10,当前第3页"));
        f.OnPrevPage();
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("商品14"));
        QVERIFY(prompter.messages.isEmpty());
    }

    // A column's cells stand as its description says; the running number and
    // the totals row stand centred whatever the columns say.
    void cellsStandAsTheirColumnSays_data()
    {
        QTest::addColumn<int>("align");  // of the name and the price column
        QTest::addColumn<int>("name");   // "商品24"
        QTest::addColumn<int>("price");  // "24.50"
        const int centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("centred") << int(Qt::AlignCenter) << centre << centre;
        QTest::newRow("left") << int(Qt::AlignLeft) << left << left;
        QTest::newRow("as a plain grid: texts left, numbers right") << int(ListColumn::kGeneral) << left << right;
    }
    void cellsStandAsTheirColumnSays()
    {
        QFETCH(int, align);
        QFETCH(int, name);
        QFETCH(int, price);
        ScriptedPrompter prompter;
        ListSpec s = spec();
        s.align({QStringLiteral("spming"), QStringLiteral("linshou")}, Qt::Alignment(align));
        CListFrame f(s);
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.waitForCount());
        const QAbstractItemModel* m = f.grid()->model();
        const auto standing = [m](int row, int column) { return m->index(row, column).data(Qt::TextAlignmentRole).toInt(); };
        QCOMPARE(standing(0, 2), name);
        QCOMPARE(standing(0, 3), price);
        QCOMPARE(standing(0, 0), int(Qt::AlignCenter));   // 序号
        QCOMPARE(m->index(10, 3).data().toString(), QStringLiteral("312.50"));
        QCOMPARE(standing(10, 3), int(Qt::AlignCenter));  // the totals row
        QVERIFY(prompter.messages.isEmpty());
    }

    // Every list's search box in 14-point 宋体.
    void searchBoxInItsFace()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        QVERIFY(f.searchEdit());
        QCOMPARE(f.searchEdit()->font().family(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(f.searchEdit()->font().pointSize(), 14);
    }

    // An empty list without a totals row shows one blank row under the titles
    // where its description asks for it; the row is no data row.
    void blankRowOfAnEmptyList_data()
    {
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("totals");
        QTest::addColumn<QStringList>("firstColumn");
        QTest::newRow("blank row asked for") << true << false << QStringList{QString()};
        QTest::newRow("not asked for") << false << false << QStringList();
        QTest::newRow("a totals row instead") << true << true << QStringList{QStringLiteral("  合计:")};
    }
    void blankRowOfAnEmptyList()
    {
        QFETCH(bool, blank);
        QFETCH(bool, totals);
        QFETCH(QStringList, firstColumn);
        ScriptedPrompter prompter;
        ListSpec s = spec();
        s.totalsRow = totals;
        s.blankRowWhenEmpty = blank;
        CListFrame f(s);
        f.searchEdit()->setText(QStringLiteral("无此商品"));
        f.ApplySearchText();
        QVERIFY(f.waitForCount());
        const QAbstractItemModel* m = f.grid()->model();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, 0).data().toString();
        QCOMPARE(shown, firstColumn);
        if (m->rowCount() == 0)
            return;
        QCOMPARE(m->index(0, 2).data().toString(), QString());
        // Neither a chosen value nor an activation comes from it.
        QSignalSpy activated(&f, &CListFrame::rowActivated);
        f.grid()->setCurrentIndex(m->index(0, 1));
        QVERIFY(!f.currentValue(QStringLiteral("spid")).isValid());
        QTest::keyClick(f.grid(), Qt::Key_Return);
        QCOMPARE(activated.count(), 0);
        QVERIFY(prompter.messages.isEmpty());
    }

    // A period chosen on a screen (the movements' period) reaches the pager
    // with its key bounds, whatever the find dialog adds: the pages walk the
    // key between the period's least and greatest key.
    void screenPeriodKeepsItsKeyBounds()
    {
        ScriptedPrompter prompter;
        CListFrame f(stockmoves::spec(10));
        f.setExtraFilter(stockmoves::ofPeriod(dialect::Period::days(QDate(2026, 11, 1), QDate(2026, 11, 30))));
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.pager().countRequest().sql.text().contains(QStringLiteral("a.spmxid >= :")));
        QVERIFY(prompter.messages.isEmpty());
    }

    // Enter on the current data row opens it as a double click does, also
    // on the row that Tab into the grid made current without selecting it;
    // the totals row opens nothing either way.
    void enterOpensTheRowAsADoubleClick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("opened");
        QTest::newRow("double click on a row") << "double click" << 3 << 3;
        QTest::newRow("Enter on a row") << "Enter" << 3 << 3;
        QTest::newRow("Enter where Tab came in") << "Tab, Enter" << 0 << 0;
        QTest::newRow("double click on the totals row") << "double click" << 10 << -1;
        QTest::newRow("Enter on the totals row") << "Enter" << 10 << -1;
    }
    void enterOpensTheRowAsADoubleClick()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(int, opened);
        ScriptedPrompter prompter;
        CListFrame f(spec());
        f.show();
        QVERIFY(f.RefreshGrid());
        // The wait box of the read has come and gone: the list's window has the keyboard again.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QList<int> rows;
        connect(&f, &CListFrame::rowActivated, &f, [&rows](int r) { rows << r; });
        QTableView* g = f.grid();
        const QModelIndex cell = g->model()->index(row, 2);
        if (how == "double click") {
            // As a user does it: the first click, then the second one.
            const QPoint at = g->visualRect(cell).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        } else {
            if (how == "Enter") {
                g->setFocus();
                g->setCurrentIndex(cell);
            } else {
                f.findChild<QLineEdit*>()->setFocus();
                while (QApplication::focusWidget() != g && f.isAncestorOf(QApplication::focusWidget()))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY(g->currentIndex().isValid());
            }
            QTest::keyClick(g, Qt::Key_Return);
        }
        QCOMPARE(rows, opened < 0 ? QList<int>{} : QList<int>{opened});
    }

    // "显示全部" clears the search, the find dialog's and the screen's own
    // conditions and returns to the first page; the order the list was
    // sorted in by a click on a title stays, unless the list puts its own
    // order back, and so does the text typed in the search box. What the
    // screen resets with it (a period, a warehouse) is in place before the
    // list is read again.
    void showAllKeepsTheOrder_data()
    {
        QTest::addColumn<int>("sortBy");          // the title clicked: 2 名称, 3 金额
        QTest::addColumn<QString>("narrowedBy");  // search, find or the screen's own condition
        QTest::addColumn<bool>("keepsOrder");
        QTest::addColumn<bool>("scope");  // the screen's "显示全部" puts a condition of its own back
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QStringList>("page");  // the first and the last name of the first page
        QTest::newRow("by name, after a search") << 2 << "search" << true << false << qint64(25)
                                                 << QStringList{"商品00", "商品09"};
        QTest::newRow("by amount, after a find, from page 2") << 3 << "find" << true << false << qint64(25)
                                                              << QStringList{"商品00", "商品09"};
        QTest::newRow("by name, after the screen's condition") << 2 << "extra" << true << false << qint64(25)
                                                               << QStringList{"商品00", "商品09"};
        QTest::newRow("the screen's scope back first") << 2 << "search" << true << true << qint64(12)
                                                       << QStringList{"商品00", "商品09"};
        QTest::newRow("a list whose own order comes back") << 2 << "search" << false << false << qint64(25)
                                                           << QStringList{"商品24", "商品15"};
    }
    void showAllKeepsTheOrder()
    {
        QFETCH(int, sortBy);
        QFETCH(QString, narrowedBy);
        QFETCH(bool, keepsOrder);
        QFETCH(bool, scope);
        QFETCH(qint64, rows);
        QFETCH(QStringList, page);
        ScriptedPrompter prompter;
        ListSpec s = spec();
        s.showAllKeepsOrder = keepsOrder;
        CListFrame f(s);
        f.setFindHandler([](ListFilter* out) {
            out->where = QStringLiteral("a.linshou > :f_min");
            out->bind(QStringLiteral("f_min"), 1);
            return true;
        });
        if (scope)
            f.setShowAll([&f] { f.setExtraFilter({QStringLiteral("a.linshou < 12"), {}}); });
        f.show();
        QVERIFY(f.RefreshGrid());
        QHeaderView* titles = f.grid()->horizontalHeader();
        // Ascending, the second click as the first.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(sortBy) + 5, titles->height() / 2));
        QCOMPARE(f.pager().order().first().expr, s.columns[sortBy - 1].expr);
        QVERIFY(!f.pager().order().first().descending);
        if (narrowedBy == "search") {
            f.searchEdit()->setText(QStringLiteral("商品1"));
            QTest::keyClick(f.searchEdit(), Qt::Key_Return);
        } else if (narrowedBy == "find") {
            f.OnFind();
            QVERIFY(f.waitForCount());
            f.OnNextPage();
            QCOMPARE(f.pager().page(), 1);
        } else {
            f.setExtraFilter({QStringLiteral("a.linshou > 20"), {}});
            QVERIFY(f.RefreshGrid());
        }
        QVERIFY(f.waitForCount());
        QVERIFY(f.pager().rowCount() < 25);

        QPushButton* showAll = f.addShowAllButton();
        QTest::mouseClick(showAll, Qt::LeftButton);
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), rows);
        QCOMPARE(f.pager().page(), 0);
        // The typed text stays in the box and narrows nothing until Enter.
        QCOMPARE(f.searchEdit()->text(), narrowedBy == "search" ? QStringLiteral("商品1") : QString());
        const QAbstractItemModel* m = f.grid()->model();
        QCOMPARE(m->index(0, 2).data().toString(), page.first());
        QCOMPARE(m->index(9, 2).data().toString(), page.last());
        // A later refresh keeps it so.
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), rows);
        QCOMPARE(m->index(0, 2).data().toString(), page.first());
        QVERIFY(prompter.messages.isEmpty());
    }

    // A search box emptied, by its clear button or by deleting the text,
    // lists every row again, as Enter on an empty box does: what the grid
    // shows and what the export writes are the same rows.
    void emptiedSearchBoxListsEveryRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("its clear button") << "clear button";
        QTest::newRow("the text deleted") << "Delete";
    }
    void emptiedSearchBoxListsEveryRow()
    {
        QFETCH(QString, how);
        ScriptedPrompter prompter;
        CListFrame f(spec());
        f.show();
        QVERIFY(f.RefreshGrid());
        QLineEdit* box = f.searchEdit();
        box->setFocus();
        box->setText(QStringLiteral("商品1"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), 10);
        if (how == "clear button") {
            auto* clear = box->findChild<QToolButton*>();
            QVERIFY(clear);
            QTest::mouseClick(clear, Qt::LeftButton);
        } else {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        QCOMPARE(box->text(), QString());
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), 25);
        QCOMPARE(f.grid()->model()->index(0, 2).data().toString(), QStringLiteral("商品24"));
        const QString path = f.OnExportExcel(false);
        QVERIFY2(!path.isEmpty(), qPrintable(prompter.last()));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error), qPrintable(error));
        QCOMPARE(sheet.rows.size(), 25);
        QFile::remove(path);  // the next export of this second takes its name
        QVERIFY(prompter.messages.isEmpty());
    }

    // Text typed into the search box narrows the list from its Enter on: a
    // sort, a page turn or an export before it lists every row.
    void typedTextWaitsForEnter()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        QVERIFY(f.RefreshGrid());
        f.searchEdit()->setText(QStringLiteral("商品1"));
        QHeaderView* titles = f.grid()->horizontalHeader();
        Q_EMIT titles->sectionClicked(3);  // by 金额
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), 25);
        f.OnNextPage();
        QCOMPARE(f.grid()->model()->index(0, 2).data().toString(), QStringLiteral("商品10"));
        QTest::keyClick(f.searchEdit(), Qt::Key_Return);
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), 10);
        QVERIFY(prompter.messages.isEmpty());
    }

    // A list has the search box and the page line with its buttons only
    // where it asks for them; a list without page line shows every row.
    void searchBoxAndPageLineAsTheListAsks_data()
    {
        QTest::addColumn<bool>("searchBox");
        QTest::addColumn<bool>("unpaged");
        QTest::addColumn<int>("rowsShown");
        QTest::newRow("both") << true << false << 10;
        QTest::newRow("no search box") << false << false << 10;
        QTest::newRow("no page line") << true << true << 25;
    }
    void searchBoxAndPageLineAsTheListAsks()
    {
        QFETCH(bool, searchBox);
        QFETCH(bool, unpaged);
        QFETCH(int, rowsShown);
        ScriptedPrompter prompter;
        ListSpec s = spec();
        s.searchBox = searchBox;
        if (unpaged)
            s.setUnpaged();
        CListFrame f(s);
        f.show();
        QVERIFY(f.RefreshGrid());
        QVERIFY(f.waitForCount());
        QCOMPARE(f.searchEdit() != nullptr, searchBox);
        QCOMPARE(f.findChild<QLineEdit*>() != nullptr, searchBox);
        QCOMPARE(f.statusLabel()->isVisible(), !unpaged);
        QStringList pageButtons;
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->isVisible() && QStringList{"第一页", "上一页", "下一页", "最后一页"}.contains(b->toolTip()))
                pageButtons << b->toolTip();
        QCOMPARE(pageButtons.size(), unpaged ? 0 : 4);
        QCOMPARE(f.grid()->model()->rowCount(), rowsShown + 1);  // and the totals row
        QVERIFY(prompter.messages.isEmpty());
    }

    void exportWritesTheFilteredRows()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        f.findChild<QLineEdit*>()->setText(QStringLiteral("商品1"));
        f.ApplySearchText();
        QVERIFY(f.waitForCount());
        QCOMPARE(f.pager().rowCount(), 10);
        const QString path = f.OnExportExcel(false);
        QVERIFY2(!path.isEmpty(), qPrintable(prompter.last()));
        QVERIFY(path.startsWith(theApp.m_strDataRoot + QStringLiteral("JQT_RIR_Data/Data/导出测试/")));
        QVERIFY(QRegularExpression(QStringLiteral("/\\d{14}\\.xlsx$")).match(path).hasMatch());
        ExcelSheet s;
        QString error;
        QVERIFY2(excel::readSheet(path, &s, &error), qPrintable(error));
        QCOMPARE(s.columns, (QStringList{QStringLiteral("名称"), QStringLiteral("金额")}));
        QCOMPARE(s.rows.size(), 10);
        QCOMPARE(s.rows.first(), (QStringList{QStringLiteral("商品19"), QStringLiteral("19.5")}));
        QCOMPARE(s.rows.last().first(), QStringLiteral("商品10"));
    }

    // A refill always shows the box; a page turn shows it only when the read
    // before it took 300 ms or more, so a quick server never flashes it.
    // Another page shows from its top, whichever button turned to it; the
    // page read again stays scrolled where it was.
    void anotherPageShowsFromItsTop()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        f.grid()->setMaximumHeight(120);  // a few rows of the ten in view
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.RefreshGrid());
        QScrollBar* bar = f.grid()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const auto toEnd = [&] {
            bar->setValue(bar->maximum());
            return bar->value();
        };
        const int end = toEnd();
        QVERIFY(f.RefreshPage());
        QCOMPARE(bar->value(), end);
        for (void (CListFrame::*turn)() : {&CListFrame::OnNextPage, &CListFrame::OnPrevPage, &CListFrame::OnLastPage,
                                           &CListFrame::OnFirstPage}) {
            toEnd();
            (f.*turn)();
            QCOMPARE(bar->value(), 0);
        }
        QVERIFY(prompter.messages.isEmpty());
    }
    void waitBoxOnlyAfterASlowRead()
    {
        ScriptedPrompter prompter;
        CListFrame f(spec());
        uitest::FetchBoxWatch boxes;
        QVERIFY(f.RefreshGrid());
        QCOMPARE(boxes.shown, 1);
        f.OnNextPage();
        QCOMPARE(boxes.shown, 1);  // the reads so far were quick
        {
            ReadBlocker slow(QStringLiteral("dian.shangpin"), 450);
            QVERIFY(slow.locked());
            f.OnNextPage();  // waits for the lock: a slow read, shown without the box
        }
        QCOMPARE(f.pager().page(), 2);
        QCOMPARE(boxes.shown, 1);
        f.OnPrevPage();  // after the slow read
        QCOMPARE(boxes.shown, 2);
        QCOMPARE(f.pager().page(), 1);
        f.OnFirstPage();  // quick again
        QCOMPARE(boxes.shown, 2);
        QVERIFY(prompter.messages.isEmpty());
    }
};

MIRL_TEST_MAIN(TestListFrame)
#include "tst_listframe.moc"
