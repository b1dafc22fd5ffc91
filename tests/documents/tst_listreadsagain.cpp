// A list of stored documents whose rows another screen changed reads them
// again, on both engines: on the page it shows, with its find condition
// kept; not while it is hidden, but as it is shown again; and not before its
// own first read.
#include "DocFixture.h"
#include "controls/ui/ListFrame.h"
#include "documents/DraftLists.h"
#include "documents/ui/DraftListViews.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QTableView>
#include <QtTest>

using namespace docfixture;

namespace {
// 250 transfer drafts "DB-A-000" … "DB-A-249", stored in that order, and
// two sales drafts.
void storeDrafts()
{
    QString values;
    for (int i = 0; i < 250; ++i)
        values += QStringLiteral("%1(1, 'DB-A-%2', '调拨单', 0, 0, %3, 0, '2024-05-01 10:00:00', '')")
                      .arg(i ? QStringLiteral(", ") : QString())
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(1000 - i);
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.caogao (userid, bianhao, lei, dwid, ckid, jine, ygid2, shijian, beizhu) VALUES ") + values));
    QVERIFY(exec("INSERT INTO dian.caogao (userid, bianhao, lei, dwid, ckid, jine, ygid2, shijian, beizhu) VALUES "
                 "(1, 'XS-B-1', '销售单', 0, 0, 1, 0, '2024-05-01 10:00:00', ''), (1, 'XS-B-2', '销售单', 0, 0, 2, 0, '2024-05-01 10:00:00', '')"));
}

// The numbers on the page the list shows, top to bottom.
QStringList numbersShown(const CListFrame* f)
{
    QStringList out;
    const QAbstractItemModel* m = f->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString n = m->index(r, f->sectionOf(QStringLiteral("bianhao"))).data().toString();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

QString number(int i) { return QStringLiteral("DB-A-%1").arg(i, 3, 10, QLatin1Char('0')); }
}

class TestListReadsAgain : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        storeDrafts();
    }

    void keepsItsPageAndFind()
    {
        CDanjuCaogaoView v;
        v.resize(900, 600);
        v.show();
        CListFrame* f = v.frame();
        QVERIFY(f->waitForCount());
        // Found (the transfers), oldest first, on page 2.
        f->setFindHandler([](ListFilter* out) {
            out->where = QStringLiteral("a.lei=:fk");
            out->bind(QStringLiteral("fk"), QStringLiteral("调拨单"));
            return true;
        });
        f->OnFind();
        f->OnNextPage();
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().page(), 1);
        QCOMPARE(numbersShown(f).first(), number(100));

        // Deleted elsewhere: the draft at the top of page 2.
        ScriptedPrompter p;
        p.answerYes();
        QCOMPARE(drafts::deleteDraft(number(100), QStringLiteral("调拨单")), drafts::Deleted::Yes);
        QTRY_VERIFY(!numbersShown(f).contains(number(100)));
        QCOMPARE(f->pager().page(), 1);
        QCOMPARE(numbersShown(f).first(), number(101));
        QCOMPARE(numbersShown(f).size(), 100);
        QVERIFY(f->waitForCount());
        QCOMPARE(f->pager().rowCount(), 249);
    }

    void hiddenReadsAsItIsShownAgain()
    {
        ScriptedPrompter p;
        CDanjuCaogaoView v;
        v.show();
        CListFrame* f = v.frame();
        QVERIFY(f->waitForCount());
        QVERIFY(numbersShown(f).contains(number(0)));
        v.hide();
        p.answerYes();
        QCOMPARE(drafts::deleteDraft(number(0), QStringLiteral("调拨单")), drafts::Deleted::Yes);
        QTest::qWait(100);
        QVERIFY(numbersShown(f).contains(number(0)));  // nothing read behind the screen in front
        v.show();
        QTRY_VERIFY(!numbersShown(f).contains(number(0)));
    }
};

MIRL_TEST_MAIN(TestListReadsAgain)
#include "tst_listreadsagain.moc"
