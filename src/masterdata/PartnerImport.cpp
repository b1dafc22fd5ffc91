/*
 * Turns sheet rows into partner or customer rows, each with a matching opening row. write() tests
 * the right, then has validate() work on its own copy of the rows, and only after that starts the
 * unit of work that inserts. The insert loop reads cells 0 to 5 without looking at the row's size,
 * so it depends on the padding and the rewritten amounts validate() leaves behind. Refusals and
 * counts travel back in the Outcome.
 */
#include "masterdata/PartnerImport.h"

#include "app/Rights.h"
#include "controls/TextRules.h"
#include "data/Money.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"

#include <QSet>

using namespace partnertexts;

namespace partnerimport {

namespace {
const QString kNameEmpty = QStringLiteral("导入遇到错误:客户(单位)全称不能为空!");
const QString kAddressEmpty = QStringLiteral("导入遇到错误:客户(单位)地址不能为空!");
const QString kTelEmpty = QStringLiteral("导入遇到错误:联系电话不能为空!");
const QString kContactEmpty = QStringLiteral("导入遇到错误:联系人不能为空!");
const QString kAmountNotNumber = QStringLiteral("导入遇到错误:应收(付)金额必须为数字!");
const QString kSettledNotNumber = QStringLiteral("导入遇到错误:应收(付)到账必须为数字!");
const QString kImportError = QStringLiteral("导入遇到错误:");
const QString kNameField = QStringLiteral("客户(单位)全称");
const QString kAddressField = QStringLiteral("客户(单位)地址");
const QString kTelField = QStringLiteral("联系电话");
const QString kContactField = QStringLiteral("联系人");

// Empty after trimming counts as 0; otherwise the numeric text test decides,
// for a number an amount column holds.
bool amount(QString& text)
{
    // Passing the text test is not enough: money::isNumber has the last word, so a numeric text it
    // rejects still fails the cell.
    if (textrules::IsNumeric(text))
        return money::isNumber(text);
    if (text.isEmpty()) {
        // The cell itself is rewritten, so write() later converts "0" and not an empty text.
        text = QStringLiteral("0");
        return true;
    }
    return false;
}
}  // namespace

Outcome validate(QList<QStringList>& rows)
{
    Outcome out;
    for (int i = 0; i < rows.size(); ++i) {
        QStringList& r = rows[i];
        // Short rows gain empty cells until r[0] to r[5] exist: a row of two cells gets four more.
        // Cells past the sixth are left alone and not read.
        while (r.size() < 6)
            r << QString();
        // Blanks-only texts are kept as they are: only an empty cell is empty.
        const QString tooLong = textlength::check(QStringLiteral("danwei"), {{"danwei", kNameField, r[0]},
                                                                             {"dizhi", kAddressField, r[1]},
                                                                             {"tel", kTelField, r[2]},
                                                                             {"lianxiren", kContactField, r[3]}});
        // The first failing test decides the message, and the length check ranks after the four
        // required texts. The chain stops at the first hit, so r[5] is tested and normalised only
        // once r[4] has passed.
        const QString msg = r[0].isEmpty()       ? kNameEmpty
                            : r[1].isEmpty()     ? kAddressEmpty
                            : r[2].isEmpty()     ? kTelEmpty
                            : r[3].isEmpty()     ? kContactEmpty
                            : !tooLong.isEmpty() ? kImportError + tooLong
                            : !amount(r[4])      ? kAmountNotNumber
                            : !amount(r[5])      ? kSettledNotNumber
                                                 : QString();
        if (!msg.isEmpty()) {
            // Turns the list index into the sheet's row number: a fault at i = 3 is reported as
            // row 5.
            out.failedRow = i + 2;
            out.message = msg;
            return out;
        }
    }
    out.ok = true;
    return out;
}

Outcome write(CAdoConn& conn, const QString& kind, QList<QStringList> rows)
{
    Outcome out;
    // failedRow stays 0 on this path, which tells a refused right from a refused row.
    if (!rights::allowed(kind, rights::Operate)) {
        out.message = rights::kRefusal;
        return out;
    }
    out = validate(rows);
    if (!out.ok)
        return out;
    const QString lei = partners::leiOfKind(kind);
    const bool customers = lei == kLeiCustomer;
    QString error;
    int added = 0, skipped = 0;
    out.ok = runUnit(conn, [&](QString*) {
        // Reset inside the unit, so the counts start from zero whenever this body runs.
        added = skipped = 0;
        for (const QStringList& r : rows) {
            // The lookup sees the rows inserted earlier in this unit, which is how a name repeated
            // in the sheet is found. The same name under the other lei does not count as present.
            if (conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND lei=:lei AND userid=:userid")
                                .bind("n", r[0])
                                .bind("lei", lei))
                    .isValid()) {
                ++skipped;  // present already, or earlier in this sheet
                continue;
            }
            const double booked = money::amount(r[4]);
            const double settled = money::amount(r[5]);
            // Only the kind's own side is filled: 500 booked and 200 settled give a customer yshou
            // 500 and yshoud 200, with yfu and yfud 0.
            const QVariantMap sums{{"yfu", customers ? 0.0 : booked},
                                   {"yfud", customers ? 0.0 : settled},
                                   {"yshou", customers ? booked : 0.0},
                                   {"yshoud", customers ? settled : 0.0}};
            // Found by their initials like partners entered in the dialog.
            QVariantMap row{{"userid", conn.userId()}, {"danwei", r[0]}, {"lei", lei},
                            {"pinyin", textrules::pinyinInitials(r[0])},
                            {"dizhi", r[1]}, {"tel", r[2]}, {"fax", QString("")}, {"youbian", QString("")},
                            {"youjian", QString("")}, {"lianxiren", r[3]}, {"kaihu", QString("")},
                            {"zhanghao", QString("")}, {"shuihao", QString("")}, {"beizhu", QString("")}};
            row.insert(sums);
            const qint64 dwid = conn.Insert("dian.danwei", row, "dwid");
            if (dwid <= 0)
                return false;
            // Starts from the same four sums, so the partner and its opening row agree from the
            // beginning.
            QVariantMap opening = sums;
            opening.insert("userid", conn.userId());
            opening.insert("dwid", dwid);
            if (conn.Insert("dian.qcdanwei", opening, "qcysfid") <= 0)
                return false;
            ++added;
        }
        return true;
    }, &error);
    // Counts hold only for a unit that succeeded; after a failure both are 0, even if the loop had
    // already passed some rows.
    out.added = out.ok ? added : 0;
    out.skipped = out.ok ? skipped : 0;
    if (!out.ok)
        out.message = error;
    return out;
}

}  // namespace partnerimport
