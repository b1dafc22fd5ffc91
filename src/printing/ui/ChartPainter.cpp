/*
 * Draws one series as a line chart by building a temporary Qt Charts scene and rendering it into
 * the caller's painter. install() registers paint() with ReportRenderer as its chart painter.
 * Nothing is kept between calls: each one builds its chart anew.
 */
#include "printing/ui/ChartPainter.h"


#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace chartpainter {

void paint(QPainter& p, const QRectF& box, const ReportRenderer::ChartSeries& series, double dpi)
{
    // The chart is laid out at screen resolution and scaled onto the page,
    // so that its fonts keep their point sizes on any device.
    const double scale = dpi / 96.0;
    // At 600 dpi scale is 6.25, so a box 2500 dots wide is laid out 400 units wide.
    const QRectF logical(0, 0, box.width() / scale, box.height() / scale);

    QGraphicsScene scene;
    auto* chart = new QChart;
    // The scene takes the chart over, and the chart its series and axes, so all of them go when
    // scene leaves this function.
    scene.addItem(chart);
    chart->setGeometry(logical);
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    QFont titleFont = series.font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(series.caption);

    auto* line = new QLineSeries;
    QPen pen(QColor(30, 90, 180));
    pen.setWidthF(2);
    line->setPen(pen);
    line->setPointsVisible(true);
    line->setPointLabelsVisible(true);
    line->setPointLabelsFont(series.font);
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // Starting both at 0 keeps zero on the axis: values 5 and 8 give 0 to 8, values -3 and 4 give
    // -3 to 4.
    double lo = 0, hi = 0;
    for (int i = 0; i < series.values.size(); ++i) {
        line->append(i, series.values.at(i));
        lo = qMin(lo, series.values.at(i));
        hi = qMax(hi, series.values.at(i));
    }
    // The series and each axis must belong to the chart before attachAxis() can join them.
    chart->addSeries(line);

    auto* months = new QBarCategoryAxis;
    months->append(series.labels);
    months->setLabelsFont(series.font);
    chart->addAxis(months, Qt::AlignBottom);
    line->attachAxis(months);
    auto* values = new QValueAxis;
    // With no values, or only zeros, lo and hi are equal; the range 0 to 1 keeps the axis from
    // having no height.
    values->setRange(lo, hi > lo ? hi : lo + 1);
    values->applyNiceNumbers();
    values->setLabelsFont(series.font);
    values->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(values, Qt::AlignLeft);
    line->attachAxis(values);

    // Off screen nothing lays the chart out: its axes and title are placed now.
    chart->layout()->activate();
    // Delivers the layout requests still queued, because control does not return to the event loop
    // before render().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    scene.render(&p, box, logical);
    p.restore();
}

void install() { ReportRenderer::setChartPainter(&paint); }

}
