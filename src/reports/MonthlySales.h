#pragma once
// The monthly product sales analysis "商品销售按月分析": one row per product
// and year of spxsfenxi (every year present; all of them count in the
// totals), with the year's and each month's quantity and amount, the page's
// subtotal and the filter's total of all 26 figures; and the monthly sales
// curve, which prints the twelve months of that total.
#include "controls/ListSpec.h"
#include "printing/PrintHandOff.h"

#include <QStringList>

namespace monthlysales {

inline const QString kTitle = QStringLiteral("商品销售按月分析");
inline const QString kFunction = QStringLiteral("商品销售按月分析");
inline const QString kFindKind = QStringLiteral("月销售分析查询");
inline const QString kBooksNotOpen = QStringLiteral("您尚未开账无法准确显示当前商品按月销售分析状况!");

// The heading over each month's two columns, "一月" … "十二月".
QStringList monthNames();
// The figures of month m (1 to 12): "yishu"/"yijine" … "shiershu"/"shierjine".
QString quantityField(int month);
QString amountField(int month);

ListSpec spec(int pageSize);

// The curve "销售曲线图": the print table, its columns and the twelve rows of
// month texts ("1" … "12", "1月" … "12月", the quantity and the amount as
// the total row shows them).
inline const QString kCurveTable = QStringLiteral("tjxstubiao");
QStringList curveColumns();
QList<QStringList> curveRows(const QStringList& quantities, const QStringList& amounts);
enum class Measure { Quantity, Amount };
inline const QString kByQuantity = QStringLiteral("按销售数量分析");
inline const QString kByAmount = QStringLiteral("按销售金额分析");
// The print job of the chosen curve; its print table is the one the screen
// filled before the choice, which the hand-off leaves as it stands.
PrintJob curveJob(Measure m);

}
