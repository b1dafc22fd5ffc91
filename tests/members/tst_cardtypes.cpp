// Card types on both engines: the type with its rule rows and log row in one
// unit, the refusals, a rule switched off and on again, the delete while a
// member holds the type, the rights wherever the dialog is opened from, and
// the add loop of the dialog over the list.
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocFixture.h"
#include "members/CardTypes.h"
#include "members/MemberTexts.h"
#include "members/ui/HyleiDlg.h"
#include "members/ui/HyleiView.h"
#include "members/ui/HyxinxiDlg.h"
#include "support/ListLook.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/UiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace membertexts;

namespace {
// All other fields keep their CardType defaults. The tests lean on these: a type saved with only
// its name and points set also gets a discount of 100 percent and 1 point per 1.
cardtypes::CardType typeNamed(const QString& name)
{
    cardtypes::CardType t;
    t.lei = name;
    return t;
}

// "zhekou flag/jifen flag/percent/unit/points/ratio" of the type, -1 for a rule row it lacks.
QString ruleRow(const QString& name)
{
    QStringList parts;
    CAdoConnYonghu any;
    // The left joins keep the type's line when a rule row is missing, and those columns come back
    // null and turn into -1. A type that does not exist gives an empty string.
    any.ForEach(Sql("SELECT a.zhekou, a.jifen, z.zhekou, j.jine, j.jifen, j.bili FROM dian.hylei a "
                    "LEFT JOIN dian.hyzhekou z ON z.hylid=a.hylid LEFT JOIN dian.hyjifen j ON j.hylid=a.hylid "
                    "WHERE a.lei=:n")
                    .bind("n", name),
                [&](const QSqlRecord& r) {
                    // Going through a double drops trailing zeros, so a ratio kept with two
                    // decimals as 0.10 reads as 0.1 on either engine.
                    for (int i = 0; i < 6; ++i)
                        parts << (r.isNull(i) ? QStringLiteral("-1") : QString::number(r.value(i).toDouble()));
                    return false;
                });
    return parts.join('/');
}
}  // namespace

class TestCardTypes : public QObject {
    Q_OBJECT
    TestDb db;

    static qint64 idOf(const QString& name)
    {
        return qint64(docfixture::value(QStringLiteral("SELECT hylid FROM dian.hylei WHERE lei='%1'").arg(name)));
    }
    static QString stored(const QString& sql) { return docfixture::text(sql); }

private Q_SLOTS:
    void initTestCase() { docfixture::openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        // seedStore() comes first because it fills the store. The members, types, rule rows and
        // log are then removed, so that the tests can count from zero.
        docfixture::seedStore();
        QVERIFY(docfixture::exec("DELETE FROM dian.hy"));
        for (const char* t : {"dian.hylei", "dian.hyzhekou", "dian.hyjifen", "yonghu.rizhi"})
            QVERIFY(docfixture::exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))));
    }

    void savesTheTypeWithItsRules_data()
    {
        QTest::addColumn<bool>("discount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("points");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("earned");
        QTest::addColumn<QString>("row");  // flags / percent / unit / points / ratio; -1 for a row not written
        // A percent left empty or typed as 0 is stored as 100, that is, no reduction. The points
        // rule is off, so no row is written for it even though unit and points are given.
        QTest::newRow("percent empty is 100") << true << "" << false << "1" << "1" << "1/0/100/-1/-1/-1";
        QTest::newRow("percent 0 is 100") << true << "0" << false << "1" << "1" << "1/0/100/-1/-1/-1";
        QTest::newRow("95 percent") << true << "95" << false << "1" << "1" << "1/0/95/-1/-1/-1";
        // The 80 is ignored because the switch is off, and a new type gets no discount row at all.
        QTest::newRow("no discount") << false << "80" << false << "1" << "1" << "0/0/-1/-1/-1/-1";
        // The ratio is points divided by unit: 1 / 10 = 0.1, and 2 / 1 = 2.
        QTest::newRow("1 point per 10") << false << "" << true << "10" << "1" << "0/1/-1/10/1/0.1";
        QTest::newRow("2 points per 1") << false << "" << true << "1" << "2" << "0/1/-1/1/2/2";
        // A unit of 0 is raised to 1 before the division, so 3 points give the ratio 3 and the
        // stored unit is 1 as well.
        QTest::newRow("unit 0 counts 1") << false << "" << true << "0" << "3" << "0/1/-1/1/3/3";
        // Points left empty count as 1, and 1 / 3 is rounded to two decimals before it is stored.
        QTest::newRow("1 per 3") << true << "" << true << "3" << "" << "1/1/100/3/1/0.33";
    }
    void savesTheTypeWithItsRules()
    {
        QFETCH(bool, discount);
        QFETCH(QString, percent);
        QFETCH(bool, points);
        QFETCH(QString, unit);
        QFETCH(QString, earned);
        QFETCH(QString, row);
        ScriptedPrompter sp;
        cardtypes::CardType t = typeNamed(QStringLiteral("金卡"));
        t.discount = discount;
        t.percent = percent;
        t.points = points;
        t.unit = unit;
        t.earned = earned;
        CAdoConn conn;
        QVERIFY(cardtypes::save(conn, t));
        // save() writes the new id back into the type it was given. A second save of the same
        // object is then an edit, which later tests make use of.
        QVERIFY(t.hylid > 0);
        QCOMPARE(t.hylid, idOf(QStringLiteral("金卡")));
        QCOMPARE(ruleRow(QStringLiteral("金卡")), row);
        QCOMPARE(stored("SELECT neirong FROM yonghu.rizhi"), kLogCardTypeAdded);
        // One log row covers the type together with its rule rows.
        QCOMPARE(docfixture::count("yonghu.rizhi"), 1);
        QVERIFY(sp.messages.isEmpty());
    }

    void theRatioIsShownAsTyped_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("earned");
        QTest::addColumn<QString>("ratio");
        // Fractions are shown with two decimals and whole ratios with none. An empty or zero field
        // counts as 1 here too: 4 / 0 is taken as 1 point per 4 and shows 0.25.
        QTest::newRow("10 / 1") << "10" << "1" << "0.10";
        QTest::newRow("1 / 2") << "1" << "2" << "2";
        QTest::newRow("0 / 3") << "0" << "3" << "3";
        QTest::newRow("empty / 5") << "" << "5" << "5";
        QTest::newRow("4 / 0") << "4" << "0" << "0.25";
    }
    void theRatioIsShownAsTyped()
    {
        QFETCH(QString, unit);
        QFETCH(QString, earned);
        QFETCH(QString, ratio);
        CHyleiDlg dlg;
        QCOMPARE(dlg.ratioEdit()->text(), QStringLiteral("1"));
        // The points fields are locked until the points rule is ticked, so the test ticks the box
        // before it types.
        QVERIFY(!dlg.unitEdit()->isEnabled());
        dlg.pointsBox()->setChecked(true);
        QVERIFY(dlg.unitEdit()->isEnabled());
        dlg.unitEdit()->setText(unit);
        dlg.earnedEdit()->setText(earned);
        // The ratio follows the two fields as their text changes; no button is pressed in between.
        QCOMPARE(dlg.ratioEdit()->text(), ratio);
    }

    void refusalsWriteNothing_data()
    {
        // Each change is a small script of key=value parts separated by semicolons, which the test
        // carries out in turn before the save. "edit" picks the stored type to save over, "name"
        // sets the new name, and "log" makes the log insert fail.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "name=" << kCardTypeNameEmpty;
        QTest::newRow("blank name") << "name=  " << kCardTypeNameEmpty;
        QTest::newRow("add a taken name") << "name=金卡" << kCardTypeAddTaken;
        QTest::newRow("edit to a taken name") << "edit=银卡;name=金卡" << kCardTypeEditTaken;
        QTest::newRow("edit of a deleted type") << "edit=gone" << kCardTypeMissing;
        // The log row belongs to the same unit as the type, so when it fails the new type must not
        // remain either.
        QTest::newRow("log row fails") << "log=refused" << QStringLiteral("refused");
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        CAdoConn conn;
        {
            // This prompter serves only the setup and is gone before the tested save, which gets
            // its own and so sees only its own messages.
            ScriptedPrompter quiet;
            for (const char* n : {"金卡", "银卡"}) {
                cardtypes::CardType t = typeNamed(QString::fromUtf8(n));
                QVERIFY(cardtypes::save(conn, t));
            }
        }
        // 铜卡 stays the name wherever the script gives no other, and the last check looks for it to
        // make sure that no such type was left behind.
        cardtypes::CardType t = typeNamed(QStringLiteral("铜卡"));
        std::unique_ptr<docfixture::RefusingTable> refusing;
        for (const QString& part : change.split(';')) {
            const QString key = part.section('=', 0, 0), v = part.section('=', 1);
            if (key == "name")
                t.lei = v;
            if (key == "edit" && v == "gone") {
                // The id is read before the row is deleted, so the save goes out with the id of a
                // type that no longer exists.
                t.hylid = idOf(QStringLiteral("银卡"));
                QVERIFY(docfixture::exec("DELETE FROM dian.hylei WHERE lei='银卡'"));
            } else if (key == "edit") {
                t.hylid = idOf(v);
            }
            // The log table refuses inserts for as long as this object lives, hence the pointer
            // declared outside the loop.
            if (key == "log")
                refusing = std::make_unique<docfixture::RefusingTable>("yonghu", "rizhi", "INSERT");
        }
        // The snapshot is taken after the script has run, so a type deleted by "edit=gone" is
        // already missing from it and does not look like a change made by the save.
        const QString before = ruleRow(QStringLiteral("金卡")) + "|" + QString::number(docfixture::count("dian.hylei")) + "|"
                               + QString::number(docfixture::count("dian.hyzhekou")) + "|" + QString::number(docfixture::count("yonghu.rizhi"));
        ScriptedPrompter sp;
        QVERIFY(!cardtypes::save(conn, t));
        // The prompt may put more text around the error, so the message is only looked for inside
        // it.
        QVERIFY2(sp.last().contains(message), qPrintable(sp.last()));
        refusing.reset();
        QCOMPARE(ruleRow(QStringLiteral("金卡")) + "|" + QString::number(docfixture::count("dian.hylei")) + "|"
                     + QString::number(docfixture::count("dian.hyzhekou")) + "|" + QString::number(docfixture::count("yonghu.rizhi")),
                 before);
        QCOMPARE(docfixture::count("dian.hylei", "lei='铜卡'"), 0);
    }

    void aRuleSwitchedOffKeepsItsRow()
    {
        ScriptedPrompter sp;
        CAdoConn conn;
        cardtypes::CardType t = typeNamed(QStringLiteral("金卡"));
        t.points = true;
        t.unit = "10";
        QVERIFY(cardtypes::save(conn, t));
        // `t` carries its id from the first save, so this one edits the stored type.
        t.points = false;
        t.discount = false;
        QVERIFY(cardtypes::save(conn, t));
        // Only the two flags go to 0. The percent of 100 and the 1 point per 10 stay in their
        // rows.
        QCOMPARE(ruleRow(QStringLiteral("金卡")), QStringLiteral("0/0/100/10/1/0.1"));
        // The newest log row has the highest rzid and comes first; the row of the first save is
        // still behind it.
        QCOMPARE(stored("SELECT neirong FROM yonghu.rizhi ORDER BY rzid DESC"), kLogCardTypeEdited);
        // Opened again, the switched-off rules show their defaults; switched
        // on, those values go over the kept rows.
        const auto shown = cardtypes::load(conn, t.hylid);
        QVERIFY(shown);
        // The kept row still says 10, but with the rule off load() gives the default unit 1.
        QCOMPARE(shown->unit + "/" + shown->earned + "/" + shown->percent, QStringLiteral("1/1/100"));
        cardtypes::CardType again = *shown;
        again.points = true;
        again.discount = true;
        again.percent = "90";
        QVERIFY(cardtypes::save(conn, again));
        QCOMPARE(ruleRow(QStringLiteral("金卡")), QStringLiteral("1/1/90/1/1/1"));
        // Switching on again overwrites the kept rows. A second row for the same type would also
        // double the type's line in the join of ruleRow().
        QCOMPARE(docfixture::count("dian.hyjifen"), 1);
        QCOMPARE(docfixture::count("dian.hyzhekou"), 1);
    }

    void deleteWhileAMemberHoldsTheType()
    {
        ScriptedPrompter sp;
        CAdoConn conn;
        cardtypes::CardType held = typeNamed(QStringLiteral("金卡")), free = typeNamed(QStringLiteral("银卡"));
        // With points on, and the discount on by default, both types have a row in each rule
        // table, so the delete below has something to take from all three tables.
        held.points = free.points = true;
        QVERIFY(cardtypes::save(conn, held));
        QVERIFY(cardtypes::save(conn, free));
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.hy (userid, bianhao, hylid, ming, zuofei) VALUES (1, 'V9', %1, '甲', '否')")
                         .arg(held.hylid)));
        QVERIFY(!cardtypes::remove(conn, held.hylid));
        QCOMPARE(sp.last(), kCardTypeHeld);
        QCOMPARE(sp.captions.last(), prompt::kError);
        // The refused delete leaves the type and both of its rule rows as they were.
        QCOMPARE(ruleRow(QStringLiteral("金卡")), QStringLiteral("1/1/100/1/1/1"));
        // The count is taken after the refusal and compared after a successful delete.
        const qint64 logs = docfixture::count("yonghu.rizhi");
        QVERIFY(cardtypes::remove(conn, free.hylid));
        for (const char* t : {"dian.hylei", "dian.hyzhekou", "dian.hyjifen"})
            QCOMPARE(docfixture::count(QString::fromLatin1(t), QStringLiteral("hylid=%1").arg(free.hylid)), 0);
        QCOMPARE(docfixture::count("yonghu.rizhi"), logs);  // no log row for a delete
        // Once its member moved to another type it goes too.
        QVERIFY(docfixture::exec(QStringLiteral("UPDATE dian.hy SET hylid=0")));
        // The type is held only through dian.hy.hylid, so setting that to 0 is enough to release
        // it.
        QVERIFY(cardtypes::remove(conn, held.hylid));
        QCOMPARE(docfixture::count("dian.hylei"), 0);
    }

    void theRightOfTheDialogWhereverItOpens_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fromMemberDialog");
        QTest::addColumn<bool>("added");
        // Adding takes level 2 or more of kFnCardTypes. The right to members is 3 in each row, so
        // the refusal from the member dialog shows that this right does not open the card type
        // dialog.
        QTest::newRow("1 from the list") << 1 << false << false;
        QTest::newRow("1 from the member dialog") << 1 << true << false;
        QTest::newRow("2 from the list") << 2 << false << true;
        QTest::newRow("3 from the list") << 3 << false << true;
        QTest::newRow("3 from the member dialog") << 3 << true << true;
    }
    void theRightOfTheDialogWhereverItOpens()
    {
        QFETCH(int, level);
        QFETCH(bool, fromMemberDialog);
        QFETCH(bool, added);
        docfixture::grantRights({{kFnCardTypes, level}, {kFnMembers, 3}});
        ScriptedPrompter sp;
        bool opened = false;
        // Queued only where the dialog opens (and after the list's own first read).
        const auto saveStep = [&] {
            if (added)
                uitest::whenOpen<CHyleiDlg>([&](CHyleiDlg* d) {
                    // The flag proves that the dialog really came up; without it a step that never
                    // ran would go unnoticed.
                    opened = true;
                    d->nameEdit()->setText(QStringLiteral("银卡"));
                    d->OnOK();
                });
        };
        if (fromMemberDialog) {
            CHyxinxiDlg member;
            saveStep();
            member.addTypeButton()->click();
            // After the save the member dialog has the new type selected at once. After a refusal
            // there is no type to choose, so the box is empty.
            QCOMPARE(member.cardTypeCombo()->currentText(), added ? QStringLiteral("银卡") : QString());
        } else {
            CHyleiView list;
            saveStep();
            list.OnAddRecord();
            // The pager holds only stored rows, so it gives 0 after a refusal, whereas the grid
            // would show its blank row.
            QCOMPARE(int(list.frame()->pager().rows().size()), added ? 1 : 0);
        }
        QCOMPARE(opened, added);
        QCOMPARE(docfixture::count("dian.hylei"), added ? 1 : 0);
        if (!added)
            QCOMPARE(sp.last(), rights::kRefusal);
    }

    // Without a card type the list shows one blank row under its titles,
    // which edit and delete leave alone; a type's name stands at the left,
    // its two switches centred.
    void theListsRowsAndColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("standing");
        QTest::newRow("name") << "lei" << "left";
        QTest::newRow("discount") << "zhekou" << "centred";
        QTest::newRow("points") << "jifen" << "centred";
        QTest::newRow("note") << "beizhu" << "left";
    }
    void theListsRowsAndColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, standing);
        ScriptedPrompter sp;
        {
            // This list lives in its own block and is gone before the type is inserted, so the
            // list below makes its own first read.
            CHyleiView empty;
            const QAbstractItemModel* m = empty.frame()->grid()->model();
            QCOMPARE(m->rowCount(), 1);
            QCOMPARE(m->index(0, 0).data().toString() + m->index(0, 2).data().toString(), QString());
            // The blank row has no record behind it, so the delete ends before its question.
            empty.OnDeleteRecord();
            QVERIFY(sp.messages.isEmpty());  // nothing chosen, nothing asked
        }
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO dian.hylei (userid, lei, zhekou, jifen, beizhu) "
                                                "VALUES (1, '金卡', 1, 0, '九五折')")));
        CHyleiView list;
        QCOMPARE(list.frame()->grid()->model()->rowCount(), 1);
        // An empty list has one row as well, so the row count alone proves nothing and the name in
        // column 2 is checked too.
        QCOMPARE(list.frame()->grid()->model()->index(0, 2).data().toString(), QStringLiteral("金卡"));
        QCOMPARE(listlook::standing(list.frame(), 0, field), standing);
    }

    void addsTwoTypesInOneOpening()
    {
        ScriptedPrompter sp;
        CHyleiView list;
        QCOMPARE(int(list.frame()->pager().rows().size()), 0);
        // The step runs while OnAddRecord() is held by the open dialog, which is why it can look
        // at the list between two saves.
        uitest::whenOpen<CHyleiDlg>([&](CHyleiDlg* d) {
            uitest::typeText(d->nameEdit(), QStringLiteral("金卡"));
            d->percentEdit()->setText("95");
            QTest::keyClick(d->nameEdit(), Qt::Key_Return);  // Enter presses 保存
            // After a save the dialog stays open for the next type: the name is cleared and the
            // percent goes back from 95 to 100.
            QVERIFY(d->isVisible());
            QVERIFY(d->nameEdit()->text().isEmpty());
            QCOMPARE(d->percentEdit()->text(), QStringLiteral("100"));
            QCOMPARE(list.frame()->grid()->model()->rowCount(), 1);
            uitest::typeText(d->nameEdit(), QStringLiteral("银卡"));
            d->discountBox()->setChecked(false);
            // Taking away the discount locks the percent field, and the second type is then listed
            // as "不启用".
            QVERIFY(!d->percentEdit()->isEnabled());
            d->OnOK();
            // The second row appears while the dialog is still open, so the list is read again
            // after each save and not only at the end.
            QCOMPARE(list.frame()->grid()->model()->rowCount(), 2);
        });
        list.OnAddRecord();
        QAbstractItemModel* m = list.frame()->grid()->model();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r)
            shown << m->index(r, 2).data().toString() + ":" + m->index(r, 3).data().toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("金卡:启用"), QStringLiteral("银卡:不启用")}));
        // Adding ends without a message; only the edit further down confirms itself with
        // kCardTypeEdited.
        QVERIFY(sp.messages.isEmpty());
        // Editing the first row: the dialog shows the stored percent.
        list.frame()->grid()->setCurrentIndex(m->index(0, 1));
        uitest::whenOpen<CHyleiDlg>([&](CHyleiDlg* d) {
            QCOMPARE(d->nameEdit()->text(), QStringLiteral("金卡"));
            // The 95 comes from the stored rule row; the default would be 100.
            QCOMPARE(d->percentEdit()->text(), QStringLiteral("95"));
            d->noteEdit()->setPlainText(QStringLiteral("常客"));
            d->OnOK();
        });
        list.OnEditRecord();
        QCOMPARE(sp.last(), kCardTypeEdited);
        QCOMPARE(stored("SELECT beizhu FROM dian.hylei WHERE lei='金卡'"), QStringLiteral("常客"));
    }
};

MIRL_TEST_MAIN(TestCardTypes)
#include "tst_cardtypes.moc"
