// Saves a picture of a printed monthly sales curve page: the shipped
// template of the quantity curve over a year of made-up monthly totals,
// drawn as the print view draws it:
//     QT_QPA_PLATFORM=offscreen build/bench/screenshot/shot_salescurve docs/print-sales-curve.png
#include "printing/PrintStyleTable.h"
#include "printing/ReportRenderer.h"
#include "printing/ReportTemplate.h"
#include "printing/ui/ChartPainter.h"

#include <QApplication>
#include <QImage>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_salescurve OUTPUT.png");
        return 2;
    }
    report::ReportTemplate t;
    QString error;
    if (!report::load(printstyle::shareFolder() + QStringLiteral("rpt/tjxstubiaoshu.json"), &t, &error)) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    PrintData data;
    data.columns = {QStringLiteral("tjtuid"), QStringLiteral("yue"), QStringLiteral("shu"), QStringLiteral("jine")};
    const double shu[12] = {120, 95, 140, 160, 150, 180, 210, 190, 170, 200, 260, 310};
    for (int m = 1; m <= 12; ++m)
        data.rows.append({QString::number(m), QStringLiteral("%1月").arg(m), QString::number(shu[m - 1]),
                          QString::asprintf("%2.2f", shu[m - 1] * 12.5)});
    chartpainter::install();
    ReportRenderer r(t, data, QStringLiteral("商品月销售数量分析"));
    const QImage page = r.renderPageImage(0, 80);
    return page.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
