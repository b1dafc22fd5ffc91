// The shared document editor as every kind gets it: grids, captions and
// editable cells from the kind, cell edits and texts through the kind's
// behaviour, display switches by field, header fields by behaviour, the
// rights of printing and of the column settings, the completion notice, and
// the modal kinds opened as dialogs.
#include "DocFixture.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/FuzhuDlg.h"
#include "documents/LineEntry.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DocumentDialogs.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/OpenDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace docfixture;

namespace {
// A kind's behaviour as small as the editor needs: header fields as set, a
// discount that sets the deal price from the retail price, a gain the kind
// computes itself.
class StandIn : public doc::KindBehaviour {
public:
    bool partner = true, warehouse = true, warehouse2 = false, store = false;

    doc::Refusal checkRequired(const doc::DocumentSession&) const override { return {}; }
    bool postLine(doc::Posting&, const doc::Line&, int, QString*) override { return true; }
    bool hasPartner() const override { return partner; }
    bool hasWarehouse() const override { return warehouse; }
    bool hasWarehouse2() const override { return warehouse2; }
    bool hasStore() const override { return store; }
    std::optional<bool> editCell(doc::DocumentSession&, doc::Line& l, const QString& field, const QString& text) override
    {
        if (field != QLatin1String("zhekou"))
            return std::nullopt;
        l.zhekou = text;
        const double price = l.product.value(QStringLiteral("linshou")).toDouble() * text.toDouble() / 100;
        l.jia = doc::numberText(price);
        l.jine = doc::numberText(price * l.shu.toDouble());
        return true;
    }
    QString cellText(const doc::DocumentSession&, const doc::Line& l, const QString& field) const override
    {
        return field == QLatin1String("gain") && l.isProduct() ? QStringLiteral("盘盈") : QString();
    }
};

QStringList headers(QTableWidget* g)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->horizontalHeaderItem(c)->text();
    return out;
}

QStringList captions(const QList<doc::GridColumn>& columns)
{
    QStringList out{QStringLiteral("序号"), QString()};
    for (const doc::GridColumn& c : columns)
        out << c.caption;
    return out;
}

// Runs `act` on the next modal widget of type T, while it lives.
template <typename T>
class OnModal {
public:
    explicit OnModal(std::function<void(T*)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_poll.stop();
                m_act(w);
            }
        });
        m_poll.start(10);
    }

private:
    QTimer m_poll;
    std::function<void(T*)> m_act;
};

void grantRight(const QString& function, int level) { grantRights({{function, level}}); }
}

class TestDocumentEditor : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { MIRL_TEST_DB_SETUP_SCHEMA(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    // Every kind with lines: 序号, the hidden id, then the kind's captions;
    // a second grid with its own totals where the kind has a second list;
    // a product line's cells editable exactly where the kind says (a
    // text-only product column opens a read-only editor).
    void gridsFollowTheKind_data()
    {
        QTest::addColumn<QString>("kind");
        for (const doc::DocKind& k : doc::allKinds())
            if (!k.grid.isEmpty())
                QTest::newRow(k.name.toUtf8().constData()) << k.name;
    }
    void gridsFollowTheKind()
    {
        QFETCH(QString, kind);
        const doc::DocKind& k = *doc::kindByName(kind);
        StandIn b;
        CDocumentEditor e(k, b);
        for (int list = 0; list < 2; ++list) {
            if (k.gridOf(list).isEmpty()) {
                QVERIFY(!e.grid(list));
                continue;
            }
            QTableWidget* g = e.grid(list);
            QVERIFY(g);
            QCOMPARE(headers(g), captions(k.gridOf(list)));
            QVERIFY(g->isColumnHidden(CDocumentGrid::kIdColumn));
            QCOMPARE(e.totals(list)->columnCount(), g->columnCount());
            QCOMPARE(e.totals(list)->item(0, CDocumentGrid::kNoColumn)->text(), QStringLiteral("合 计:"));
            QVERIFY(e.totals(list) != e.totals(1 - list));
            for (int i = 0; i < k.gridOf(list).size(); ++i)
                QCOMPARE(e.columnOf(k.gridOf(list)[i].field, list), CDocumentGrid::kFirstField + i);
            if (e.columnOf(QStringLiteral("spming"), list) < 0)
                continue;  // account lines come from their own pick list
            QVERIFY(e.session().setProduct(0, ids().product, list));
            e.OnSumRows();
            for (const doc::GridColumn& c : k.gridOf(list))
                QCOMPARE(bool(g->item(0, e.columnOf(c.field, list))->flags() & Qt::ItemIsEditable), c.editable || c.textOnly);
            QCOMPARE(g->item(0, e.columnOf(QStringLiteral("spming"), list))->text(), QStringLiteral("可乐"));
            QCOMPARE(g->item(0, CDocumentGrid::kIdColumn)->text(), QString::number(ids().product));
            // An empty row takes no typing.
            QVERIFY(!(g->item(1, e.columnOf(QStringLiteral("shu"), list))->flags() & Qt::ItemIsEditable));
        }
    }

    // A typed cell goes to the kind by its field; the grid shows what the
    // kind computes and the totals follow.
    void cellsGoThroughTheKind()
    {
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=10 WHERE spid=%1").arg(ids().product)));
        ScriptedPrompter p;
        StandIn b;
        CDocumentEditor sale(*doc::kindByName(QStringLiteral("销售单")), b);
        sale.show();
        QVERIFY(sale.session().setProduct(0, ids().product));
        sale.OnSumRows();
        QTableWidget* g = sale.grid();
        QCOMPARE(g->item(0, sale.columnOf("linshou"))->text(), QStringLiteral("10"));
        g->item(0, sale.columnOf("shu"))->setText(QStringLiteral("3"));
        QTRY_COMPARE(sale.totals()->item(0, sale.columnOf("shu"))->text(), QStringLiteral("3"));
        g->item(0, sale.columnOf("zhekou"))->setText(QStringLiteral("80"));
        QTRY_COMPARE(g->item(0, sale.columnOf("jia"))->text(), QStringLiteral("8"));
        QCOMPARE(g->item(0, sale.columnOf("jine"))->text(), QStringLiteral("24"));
        QCOMPARE(sale.totals()->item(0, sale.columnOf("jine"))->text(), QStringLiteral("24"));
        QCOMPARE(sale.session().document().lines[0].zhekou, QStringLiteral("80"));
        QVERIFY(p.messages.isEmpty());

        CDocumentEditor count(*doc::kindByName(QStringLiteral("盘点单")), b);
        QVERIFY(count.session().setProduct(0, ids().product));
        count.OnSumRows();
        QCOMPARE(count.grid()->item(0, count.columnOf("gain"))->text(), QStringLiteral("盘盈"));
        QCOMPARE(count.grid()->item(1, count.columnOf("gain"))->text(), QString());
    }

    // The seven display switches of the kind's group hide their fields'
    // columns, in every grid of the kind; the other columns always show.
    void displaySwitchesHideByField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("on");
        QTest::newRow("all off") << "进货单" << QStringList{};
        QTest::newRow("code and note") << "进货单" << QStringList{"显示商品编码", "显示商品备注"};
        QTest::newRow("all on") << "进货单"
                                << QStringList{"显示商品编码", "显示货号", "显示商品类别", "显示辅助类别", "显示规格", "显示产地", "显示商品备注"};
        QTest::newRow("exchange, both grids") << "销售换货单" << QStringList{"显示货号", "显示产地"};
    }
    void displaySwitchesHideByField()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, on);
        const doc::DocKind& k = *doc::kindByName(kind);
        const QList<QPair<QString, QString>> switches{{"显示商品编码", "bianma"}, {"显示货号", "huohao"}, {"显示商品类别", "quan"},
                                                      {"显示辅助类别", "fguige"}, {"显示规格", "guige"},  {"显示产地", "chandi"},
                                                      {"显示商品备注", "beizhu"}};
        for (const auto& [option, field] : switches)
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, '%1', '%2', %3)")
                             .arg(k.settingsGroup, option).arg(on.contains(option) ? 1 : 0)));
        ScriptedPrompter p;
        StandIn b;
        CDocumentEditor e(k, b);
        e.OnInitialUpdate();
        int grids = 0;
        for (int list = 0; list < 2; ++list) {
            if (!e.grid(list))
                continue;
            ++grids;
            for (const auto& [option, field] : switches) {
                const int c = e.columnOf(field, list);
                if (c < 0)
                    continue;
                QCOMPARE(e.grid(list)->isColumnHidden(c), !on.contains(option));
                QCOMPARE(e.totals(list)->isColumnHidden(c), !on.contains(option));
            }
            for (const char* always : {"spming", "danwei", "shu", "jine"})
                QVERIFY(!e.grid(list)->isColumnHidden(e.columnOf(always, list)));
        }
        QCOMPARE(grids, k.grid2.isEmpty() ? 1 : 2);
    }

    // Header fields show where the kind's behaviour takes them; the amounts
    // and the order import are the purchase screen's.
    void headerFieldsByBehaviour()
    {
        StandIn transfer;
        transfer.partner = false;
        transfer.warehouse2 = true;
        CDocumentEditor t(*doc::kindByName(QStringLiteral("调拨单")), transfer);
        QVERIFY(!t.partnerEdit()->isVisibleTo(&t));
        QVERIFY(t.warehouseEdit()->isVisibleTo(&t));
        QVERIFY(t.warehouse2Edit()->isVisibleTo(&t));
        QVERIFY(!t.storeEdit()->isVisibleTo(&t));
        QVERIFY(!t.payableEdit()->isVisibleTo(&t));
        QVERIFY(!t.paidEdit()->isVisibleTo(&t));
        // Without a partner the warehouses lead: sending, handler, receiving.
        QCOMPARE(t.activeField(), CDocumentEditor::Active::Warehouse);
        // 查询 stands beside the first field the kind has.
        t.UpdateButtonsForMode();
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QCOMPARE(t.queryButton()->geometry().center().y(), t.warehouseEdit()->geometry().center().y());
        QVERIFY(t.queryButton()->geometry().left() >= t.warehouseEdit()->geometry().right());
        QVERIFY(t.warehouseEdit()->geometry().right() < t.handlerEdit()->geometry().left());
        QVERIFY(t.handlerEdit()->geometry().right() < t.warehouse2Edit()->geometry().left());
        QCOMPARE(t.warehouse2Edit()->geometry().center().y(), t.handlerEdit()->geometry().center().y());

        StandIn sale;
        sale.store = true;
        CDocumentEditor s(*doc::kindByName(QStringLiteral("销售单")), sale);
        QVERIFY(s.storeEdit()->isVisibleTo(&s));
        QVERIFY(!s.warehouse2Edit()->isVisibleTo(&s));
        QStringList labels;
        for (QLabel* l : s.findChildren<QLabel*>())
            if (l->isVisibleTo(&s))
                labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("销售门店:")));
        QVERIFY(!labels.contains(QStringLiteral("应付金额:")));
        for (QPushButton* b : s.findChildren<QPushButton*>())
            QVERIFY(b->text() != QStringLiteral("进货订单"));

        CDanJinView purchase;
        QVERIFY(purchase.payableEdit()->isVisibleTo(&purchase));
        QVERIFY(purchase.paidEdit()->isVisibleTo(&purchase));
        QVERIFY(purchase.importOrderButton()->isVisibleTo(&purchase));
        labels.clear();
        for (QLabel* l : purchase.findChildren<QLabel*>())
            if (l->isVisibleTo(&purchase))
                labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("应付金额:")) && labels.contains(QStringLiteral("已付金额:")));
    }

    // 打印 on a shown document needs the kind's print level, not the operate level.
    void printingAShownDocument_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("printed");
        QTest::newRow("view only") << 1 << false;
        QTest::newRow("print") << 2 << true;
        QTest::newRow("operate") << 3 << true;
    }
    void printingAShownDocument()
    {
        QFETCH(int, level);
        QFETCH(bool, printed);
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djjintui (userid, bianhao, lei, dwid, ygid1, ckid, spid, shu, jia, jine, yfu, yfud, "
                                    "ldshijian, ygid2, ygid3, beizhu, guozang) VALUES (1, 'JH-P', '进货单', %1, %2, %3, %4, 2, 5, 10, "
                                    "10, 10, '2024-05-01', %2, 0, '', '过')")
                         .arg(ids().supplier).arg(ids().employee).arg(ids().warehouse).arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.liushui (userid, bianhao, dwid, lei, ygid1, ygid2, ygid3, jine, jine2, hong, beizhu) "
                                    "VALUES (1, 'JH-P', %1, '进货单', %2, %2, 0, 10, 10, 0, '')")
                         .arg(ids().supplier).arg(ids().employee)));
        ScriptedPrompter p;
        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = QStringLiteral("JH-P");
        CDanJinView v;
        v.OnInitialUpdate();
        grantRight(QStringLiteral("进货单"), level);
        QTest::mouseClick(v.confirmButton(), Qt::LeftButton);
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, printed ? 1 : 0);
        QCOMPARE(p.messages, printed ? QStringList{} : QStringList{rights::kRefusal});
        QCOMPARE(count("dian.liushui"), 1);
    }

    // 配置 writes the account's display switches: the kind's operate level first.
    void columnSettingsNeedOperate_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("print") << 2;
        QTest::newRow("operate") << 3;
    }
    void columnSettingsNeedOperate()
    {
        QFETCH(int, level);
        QVERIFY(exec("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, 'jintuihuo', '显示商品编码', 0)"));
        ScriptedPrompter p;
        CDanJinView v;
        v.OnInitialUpdate();
        QVERIFY(v.grid()->isColumnHidden(v.columnOf("bianma")));
        grantRight(QStringLiteral("进货单"), level);
        bool shown = false;
        OnModal<CFuzhuDlg> answer([&shown](CFuzhuDlg* d) {
            shown = true;
            d->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            d->accept();
        });
        v.OnConfigColumns();
        QCOMPARE(shown, level == 3);
        QCOMPARE(p.messages, level == 3 ? QStringList{} : QStringList{rights::kRefusal});
        QCOMPARE(count("dian.shezhi", "canshu=1"), level == 3 ? 1 : 0);
        QCOMPARE(v.grid()->isColumnHidden(v.columnOf("bianma")), level != 3);
    }

    // The completion notice a kind asks for names the kind and switches off per kind.
    void completionNotice()
    {
        ScriptedPrompter p;
        StandIn b;
        CDocumentEditor e(*doc::kindByName(QStringLiteral("销售换货单")), b);
        QVERIFY(e.session().showCompletion);
        QStringList seen;
        bool pictured = false;  // the finished document's tick beside the text
        OnModal<CDanjuWanchengDlg> answer([&seen, &pictured](CDanjuWanchengDlg* d) {
            seen << d->windowTitle() << d->m_strLei;
            for (QLabel* l : d->findChildren<QLabel*>()) {
                if (l->pixmap().isNull())
                    seen << l->text();
                else
                    pictured = true;
            }
            d->accept();
        });
        e.session().showCompletion(QStringLiteral("销售换货单已过账!"));
        QCOMPARE(seen, (QStringList{"完成", "销售换货单", "销售换货单已过账!"}));
        QVERIFY(pictured);
        QCOMPARE(count("dian.tishi", "lei='销售换货单' AND caozuo=0"), 1);
    }

    // A modal kind's command runs its dialog: the dialog finds the mode and
    // number in theApp, runs modally, and nothing is left behind; a refused
    // command runs nothing and leaves nothing either.
    void modalKindOpensAsDialog_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    void modalKindOpensAsDialog()
    {
        QFETCH(bool, allowed);
        const doc::DocKind& retail = *doc::kindByName(QStringLiteral("零售单"));
        QVERIFY(retail.modal);
        const QString id = docopen::commandOf(retail.name);
        QCOMPARE(id, QString::fromLatin1(cmd::OnOpenDanlinshou));
        QStringList arrived;
        bool modal = false;
        // A stand-in of the retail dialog that reads the request and leaves it there.
        ScreenRegistry::registerDialog(id, [&arrived, &modal](QWidget* parent) {
            QDialog dlg(parent);
            arrived << theApp.m_strOpenMode << theApp.m_strOpenBianhao;
            QTimer::singleShot(0, &dlg, [&dlg, &modal] {
                modal = QApplication::activeModalWidget() == &dlg;
                dlg.accept();
            });
            dlg.exec();
        });
        ScriptedPrompter p;
        if (!allowed)
            grantRight(retail.name, 0);
        const bool opened = docopen::openDocument(retail.name, doc::kModeReversed, QStringLiteral("LS-2024-05-01-001"));
        ScreenRegistry::unregister(id);
        QCOMPARE(opened, allowed);
        QCOMPARE(arrived, allowed ? (QStringList{"hong", "LS-2024-05-01-001"}) : QStringList{});
        QCOMPARE(modal, allowed);
        QCOMPARE(p.messages, allowed ? QStringList{} : QStringList{rights::kRefusal});
        QVERIFY(theApp.m_strOpenMode.isEmpty());
        QVERIFY(theApp.m_strOpenBianhao.isEmpty());
    }
};

MIRL_TEST_MAIN(TestDocumentEditor)
#include "tst_documenteditor.moc"
