// The blank import templates ship with the program: the import dialog finds
// each kind's file (from the build tree here), its first row names the
// columns its import reads by position, a row filled in under it passes that
// import's checks, and a template that is not there is said so.
#include "app/Prompt.h"
#include "controls/ExcelReader.h"
#include "controls/ui/DaoruDlg.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/ProductImport.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRadioButton>
#include <QtTest>

class TestImportTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbooks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("filled");
        QTest::newRow("products") << QString() << QStringList{"商品名称", "商品编码", "货号", "规格", "商品大类", "商品小类", "辅助类别",
                                                               "计量单位", "产地", "零售价", "进价", "期初库存"}
                                  << QStringList{"梨", "L01", "H1", "500g", "食品", "水果", "红", "箱", "山东", "12.5", "8", "3"};
        QTest::newRow("partners") << "kehu" << QStringList{"客户(单位)全称", "客户(单位)地址", "联系电话", "联系人", "应收(付)金额", "应收(付)到账"}
                                  << QStringList{"甲", "路1号", "123", "王", "10", "5"};
        QTest::newRow("members") << "huiyuan" << QStringList{"会员编号", "持卡人", "联系电话", "地址", "积分", "消费金额", "充值金额"}
                                 << QStringList();
        QTest::newRow("stocktaking counts") << "pandian" << QStringList{"商品编码,盘点数量"} << QStringList();
    }
    void workbooks()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, filled);
        CDaoruDlg dlg(kind);
        const QString path = dlg.templatePath();
        QVERIFY2(path.endsWith(".xlsx"), qPrintable(path));
        ExcelSheet sheet;
        QString error;
        QVERIFY2(excel::readSheet(path, &sheet, &error, QStringLiteral("Sheet1")), qPrintable(error));
        QCOMPARE(sheet.columns, columns);
        QVERIFY(sheet.rows.isEmpty());
        // Filled in as the user would, the sheet is what its import reads.
        QList<QStringList> rows{filled};
        if (kind.isEmpty())
            QVERIFY2(productimport::validate(rows, false).ok, qPrintable(productimport::validate(rows, false).message));
        if (kind == "kehu")
            QVERIFY2(partnerimport::validate(rows).ok, qPrintable(partnerimport::validate(rows).message));
    }

    void stocktakingText()
    {
        CDaoruDlg dlg(QStringLiteral("pandian"));
        dlg.txtRadio()->click();
        QFile f(dlg.templatePath());
        QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(dlg.templatePath()));
        const QStringList lines = QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        // A product code, a comma, a count.
        QCOMPARE(lines[0].split(',').size(), 2);
    }

    void missingTemplateIsSaid()
    {
        ScriptedPrompter p;
        CDaoruDlg dlg(QStringLiteral("nosuchkind"));
        dlg.OnOpenTemplate();
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.last().startsWith(kTemplateMissing), qPrintable(p.last()));
    }
};

MIRL_TEST_MAIN(TestImportTemplates)
#include "tst_importtemplates.moc"
