// A long stored name on a real X server: every dialog that shows a stored
// name in a label (the opening stock of a product, an account's opening
// amount, a member's top-up, a product's stock by warehouse, the category
// path and a category's parent, the signed-in employee's number) opens with
// a name of fifty characters at the size it has with a short one, with every
// field where it stands then; the label shows the name cut at its edge, in
// the colour it shows a short one, and the mouse resting on it shows the
// whole name. A short name shows whole, with no tip.
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SignInDlgs.h"
#include "controls/ui/ElidedLabel.h"
#include "data/AdoConn.h"
#include "documents/DocFixture.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/QcKucunDlg.h"
#include "masterdata/ui/QckemuDlg.h"
#include "members/ui/HyczDlg.h"
#include "reports/ui/CkkcfbDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>
#include <QtTest>
#include <functional>

using namespace docfixture;

namespace {
// Runs a dialog showing `name` modally, as its caller runs it.
using Run = std::function<void(QWidget* parent, const QString& name)>;
// What a person does in the open dialog before the name shows (nothing for most).
using Bring = std::function<void(QDialog* dlg, const QString& name)>;

// Neither is the name of anything else the fixture's store shows.
const QString kShort = QStringLiteral("芝麻薄饼");
const QString kLong = QStringLiteral("特制手工香脆芝麻薄饼").repeated(5);

void rename(const QString& table, const QString& column, const QString& key, qint64 id, const QString& name)
{
    CAdoConn conn;
    QVERIFY(conn.ExecuteSQL(Sql(QStringLiteral("UPDATE dian.%1 SET %2=:n WHERE %3=:id AND userid=:userid").arg(table, column, key))
                                .bind("n", name)
                                .bind("id", id)));
}

// The opening stock of the fixture's product in its warehouse, from the
// opening stock list; `column` of table `table` (row `key` = the fixture's
// id) holds the name.
Run openingStock(const QString& table, const QString& column)
{
    return [table, column](QWidget* parent, const QString& name) {
        const Ids i = ids();
        CAdoConn conn;
        const qint64 qckcid =
            conn.Insert("dian.qckucun", {{"userid", 1}, {"spid", i.product}, {"kucun", 0}, {"jia", 0}, {"zonge", 0}}, "qckcid");
        QVERIFY(qckcid > 0);
        if (table == QLatin1String("shangpin"))
            rename(table, column, QStringLiteral("spid"), i.product, name);
        else if (table == QLatin1String("lei"))
            rename(table, column, QStringLiteral("leiid"), i.category, name);
        else
            rename(table, column, QStringLiteral("ckid"), i.warehouse, name);
        CQcKucunDlg dlg(parent);
        dlg.m_strMode = QStringLiteral("edit");
        dlg.m_strQckcid = QString::number(qckcid);
        dlg.m_strSpid = QString::number(i.product);
        dlg.m_strCkid = QString::number(i.warehouse);
        dlg.DoModal();
    };
}

// A widget's place in its dialog.
QRect placeIn(QWidget* w, QDialog* dlg) { return QRect(w->mapTo(dlg, QPoint(0, 0)), w->size()); }

// What the dialog looks like: its size and the place of every widget shown
// in it, each named by its class and its order among the dialog's children.
struct Look {
    QSize size;
    QMap<QString, QRect> places;
    QRect label;
    QString labelClass, shown, tip;
    QColor ink;
    bool cut = false;
};

// The colour the label's text is drawn in: of the pixels of the label as
// shown, the one that stands farthest from the ground at its corner.
QColor inkOf(QWidget* w)
{
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const QImage img = w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    const QColor ground = img.pixelColor(0, 0);
    QColor ink = ground;
    int farthest = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int d = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue());
            if (d > farthest) {
                farthest = d;
                ink = c;
            }
        }
    return ink;
}

QWidget* tipShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return w;
    return nullptr;
}

// The tip the mouse resting on `w` brings, come from a corner of its
// window; empty when none comes (in the time a tip takes to come, twice over).
QString tipOver(QWidget* w)
{
    QToolTip::hideText();
    QCursor::setPos(w->window()->mapToGlobal(QPoint(2, 2)));
    if (!testwait::until(QStringLiteral("the tip to go"), [] { return tipShown() == nullptr; }))
        return QStringLiteral("(a tip that stays)");
    QTest::qWait(50);
    const QPoint middle = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
    QCursor::setPos(middle - QPoint(4, 0));
    QTest::qWait(50);
    QCursor::setPos(middle);
    const bool came = QTest::qWaitFor([] { return tipShown() != nullptr; }, 1500);
    return came ? QToolTip::text() : QString();
}

Look look(QDialog* dlg, const QString& name)
{
    Look l;
    l.size = dlg->size();
    QLabel* label = nullptr;
    const QList<QWidget*> all = dlg->findChildren<QWidget*>();
    for (int n = 0; n < all.size(); ++n) {
        QWidget* w = all[n];
        if (!w->isVisibleTo(dlg))
            continue;
        auto* asLabel = qobject_cast<QLabel*>(w);
        if (asLabel && asLabel->text() == name) {
            label = asLabel;
            continue;
        }
        l.places.insert(QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className())).arg(n), placeIn(w, dlg));
    }
    if (!label)
        return l;
    l.label = placeIn(label, dlg);
    l.labelClass = QLatin1String(label->metaObject()->className());
    if (auto* elided = qobject_cast<CElidedLabel*>(label)) {
        l.shown = elided->shownText();
        l.cut = elided->isCut();
    } else {
        l.shown = label->text();
    }
    l.ink = inkOf(label);
    l.tip = tipOver(label);
    return l;
}

// The look of the dialog `run` opens showing `name`.
Look lookWith(const Run& run, const Bring& bring, QWidget* parent, const QString& name)
{
    Look l;
    bool seen = false;
    QObject owner;
    uitest::whenActive<QDialog>(&owner, [&](QDialog* dlg) {
        seen = true;
        if (bring)
            bring(dlg, name);
        QTest::qWait(100);  // laid out and drawn
        l = look(dlg, name);
        dlg->reject();
    });
    run(parent, name);
    if (!seen)
        qWarning("the dialog never came to the front");  // and the label is missing
    return l;
}
}

Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(Bring)

class TestLongNames : public QObject {
    Q_OBJECT
    TestDb db;
    CMainFrame* frame = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        openDatabase(db);
        seedStore();
        QVERIFY((frame = uitest::startMainWindow()));
    }
    void cleanupTestCase()
    {
        uitest::endMainWindow(frame);
        db.tearDown();
    }
    void init() { seedStore(); }

    void dialogKeepsItsSizeForALongName_data()
    {
        QTest::addColumn<Run>("run");
        QTest::addColumn<Bring>("bring");
        QTest::newRow("期初库存 品名") << openingStock(QStringLiteral("shangpin"), QStringLiteral("spming")) << Bring();
        QTest::newRow("期初库存 类别") << openingStock(QStringLiteral("lei"), QStringLiteral("quan")) << Bring();
        QTest::newRow("期初库存 仓库") << openingStock(QStringLiteral("cangku"), QStringLiteral("cangku")) << Bring();
        QTest::newRow("财务科目") << Run([](QWidget* parent, const QString& name) {
            CQckemuDlg dlg(parent);
            dlg.m_strKemu = name;
            dlg.m_strBianhao = QStringLiteral("101");
            dlg.m_strShuxing = QStringLiteral("现金");
            dlg.DoModal();
        }) << Bring();
        QTest::newRow("会员充值") << Run([](QWidget* parent, const QString& name) {
            rename(QStringLiteral("hy"), QStringLiteral("ming"), QStringLiteral("hyid"), ids().member, name);
            CHyczDlg dlg(parent);
            dlg.m_strFrom = QStringLiteral("hyxinxi");
            dlg.m_strKahao = QString::number(ids().member);
            dlg.DoModal();
        }) << Bring();
        QTest::newRow("仓库库存分布") << Run([](QWidget* parent, const QString& name) {
            rename(QStringLiteral("shangpin"), QStringLiteral("spming"), QStringLiteral("spid"), ids().product, name);
            CCkkcfbDlg dlg(ids().product, parent);
            dlg.DoModal();
        }) << Bring();
        // The path shows once a person opens the category's children.
        QTest::newRow("类别设置") << Run([](QWidget* parent, const QString& name) {
            CAdoConn conn;
            QVERIFY(conn.Insert("dian.lei", {{"userid", 1}, {"jishu", 1}, {"suoyin", 0}, {"lei", name}, {"xulie", "/9"},
                                             {"quan", QLatin1Char(' ') + name}}, "leiid") > 0);
            CLeiDlg dlg(parent);
            dlg.DoModal();
        }) << Bring([](QDialog* dlg, const QString& name) {
            auto* d = qobject_cast<CLeiDlg*>(dlg);
            QVERIFY(d);
            const QList<QTableWidgetItem*> rows = d->grid()->findItems(name, Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            d->OnDblClickGrid(rows.first()->row());
            QCOMPARE(d->pathLabel(), name);
        });
        QTest::newRow("添加类别") << Run([](QWidget* parent, const QString& name) {
            CLeiAddDlg dlg(parent);
            dlg.m_strCaption = QStringLiteral("添加类别");
            dlg.m_strParentName = name;
            dlg.DoModal();
        }) << Bring();
        QTest::newRow("修改密码") << Run([](QWidget* parent, const QString& name) {
            const QString before = theApp.m_strYgBianhao;
            theApp.m_strYgBianhao = name;
            CMimaDlg dlg(parent);
            theApp.m_strYgBianhao = before;
            dlg.exec();
        }) << Bring();
    }
    void dialogKeepsItsSizeForALongName()
    {
        QFETCH(Run, run);
        QFETCH(Bring, bring);
        QCOMPARE(kLong.size(), 50);
        ScriptedPrompter prompts;
        const Look plain = lookWith(run, bring, frame, kShort);
        QVERIFY2(!plain.label.isNull(), "the short name is shown");
        QCOMPARE(plain.shown, kShort);
        QVERIFY(!plain.cut);
        QCOMPARE(plain.tip, QString());
        seedStore();
        const Look longer = lookWith(run, bring, frame, kLong);
        QVERIFY2(!longer.label.isNull(), "the long name is in its label");
        QCOMPARE(longer.size, plain.size);
        QCOMPARE(longer.places, plain.places);
        QCOMPARE(longer.label.topLeft(), plain.label.topLeft());
        QCOMPARE(longer.labelClass, QStringLiteral("CElidedLabel"));
        QVERIFY(longer.cut);
        QVERIFY2(longer.shown.endsWith(QChar(0x2026)) && kLong.startsWith(longer.shown.chopped(1)), qPrintable(longer.shown));
        QCOMPARE(longer.ink, plain.ink);
        QCOMPARE(longer.tip, kLong);
        QCOMPARE(prompts.messages, QStringList());
    }
};

MIRL_TEST_MAIN(TestLongNames)
#include "tst_longnames.moc"
