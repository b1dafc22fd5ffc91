/*
 * Brings members in from an Excel sheet and sets up the member list's export. importFile reads the
 * sheet into rows of text and hands them to importRows, which checks and inserts row by row inside
 * a single unit of work. The first row that breaks a rule ends the unit, and its sheet row and
 * text go back in the Outcome. setExport stands apart from this path and fills the export part of
 * a list description the caller owns.
 */
#include "members/MemberExcel.h"

#include "app/Rights.h"
#include "controls/ExcelReader.h"
#include "controls/TextRules.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "members/Members.h"

#include <QSet>

namespace memberexcel {

namespace {
// A row shorter than the sheet's columns reads as empty cells at its end, so a missing points,
// spending or balance cell counts as 0 while a missing holder stops the import.
QString cell(const QStringList& row, int i) { return i < row.size() ? row.at(i).trimmed() : QString(); }

// Empty is 0; otherwise the numeric text test decides (and normalises).
bool number(QString& text)
{
    if (text.isEmpty()) {
        text = QStringLiteral("0");
        return true;
    }
    return textrules::IsNumeric(text);
}
}

QList<ExportColumn> exportColumns()
{
    // The keys are the field names the member list's query returns, lei coming from its joined
    // card type, so a column renamed there must be renamed here too.
    return {{"bianhao", "会员编号"}, {"lei", "会员类别"},   {"ming", "持卡人"},   {"dianhua", "联系电话"},
            {"dizhi", "地址"},       {"zheng", "证件号"},   {"chusheng", "出生日期"}, {"jine", "消费金额"},
            {"yfjine", "预付金额"},  {"jifen", "积分"},     {"zuofei", "作废"},   {"beizhu", "备注"}};
}

void setExport(ListSpec* list)
{
    list->exportRight = kFunction;
    list->exportFolderName = kExportFolder;
    list->exportColumns = exportColumns();
    list->exportOrderBy = QStringLiteral("a.hyid");
}

Outcome importRows(CAdoConn& conn, QList<QStringList> rows, const std::function<void(int)>& progress)
{
    Outcome out;
    if (!rights::allowed(kFunction, rights::Operate)) {
        out.message = rights::kRefusal;
        return out;
    }
    int added = 0, skipped = 0, failedRow = 0;
    QString stop;
    QString error;
    out.ok = runUnit(conn, [&](QString*) {
        added = skipped = failedRow = 0;
        stop.clear();
        qint64 hylid = 0;
        QSet<QString> seen;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            const QString card = cell(r, 0);
            if (card.isEmpty()) {
                stop = kNoCard;
            } else if (seen.contains(card)
                       || conn.Scalar(Sql("SELECT hyid FROM dian.hy WHERE bianhao=:b AND userid=:userid").bind("b", card))
                              .isValid()) {
                // A known card is skipped before its other cells are looked at, so bad figures in
                // such a row do not stop the import.
                ++skipped;
            } else {
                QString pts = cell(r, 4), spent = cell(r, 5), balance = cell(r, 6);
                const QString name = cell(r, 1);
                // number() also rewrites an empty text to "0", so these tests must run before the
                // values are converted below.
                stop = name.isEmpty()      ? kNoName
                       : !number(pts)      ? kBadPoints
                       : !number(spent)    ? kBadSpending
                       : !number(balance)  ? kBadBalance
                                           : QString();
                if (stop.isEmpty()) {
                    // The card type is looked up or created at the first row to be inserted, so a
                    // sheet of known cards leaves none behind.
                    if (hylid == 0 && (hylid = members::ensureCardType(conn, kImportCardType, &stop)) == 0)
                        return false;
                    const qint64 id = conn.Insert(QStringLiteral("dian.hy"),
                                                  {{"userid", 0}, {"hylid", hylid}, {"bianhao", card}, {"ming", name},
                                                   {"dianhua", cell(r, 2)}, {"dizhi", cell(r, 3)}, {"jifen", pts.toDouble()},
                                                   {"jine", money::amount(spent)}, {"yfjine", money::amount(balance)},
                                                   {"pinyin", QString("")}, {"nong", 0}, {"chusheng", QStringLiteral("1990-01-01")},
                                                   {"zheng", QString("")}, {"zuofei", members::kValid}, {"beizhu", QString("")}},
                                                  QStringLiteral("hyid"));
                    if (id <= 0)
                        return false;
                    seen.insert(card);
                    ++added;
                }
            }
            if (!stop.isEmpty()) {
                // Index 0 is sheet row 2, below the titles, so i = 3 reports row 5.
                failedRow = i + 2;
                return false;
            }
            if (progress)
                progress(i + 1);
        }
        return true;
    }, &error);
    out.added = out.ok ? added : 0;
    out.skipped = out.ok ? skipped : 0;
    out.failedRow = failedRow;
    if (!out.ok)
        out.message = stop.isEmpty() ? error : stop;
    return out;
}

Outcome importFile(CAdoConn& conn, const QString& path, const std::function<void(int)>& started,
                   const std::function<void(int)>& progress)
{
    // Tested before the workbook is opened; importRows tests again because it can be called by
    // itself.
    if (!rights::allowed(kFunction, rights::Operate)) {
        Outcome out;
        out.message = rights::kRefusal;
        return out;
    }
    ExcelSheet sheet;
    Outcome out;
    if (!excel::readSheet(path, &sheet, &out.message, QStringLiteral("Sheet1")))
        return out;
    if (started)
        started(int(sheet.rows.size()));
    return importRows(conn, sheet.rows, progress);
}
}
