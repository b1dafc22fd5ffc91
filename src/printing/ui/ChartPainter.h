#pragma once
// The program's one chart drawing: the line chart of a report template
// (a year's months along the bottom, the values up the side) drawn by Qt
// Charts into the page's painter. Installed into the renderer by the
// window layer, so that the preview, the printer and the PDF use it.
#include "printing/ReportRenderer.h"

namespace chartpainter {
// Draws `series` as a line over its labels into `box` of a page at `dpi`.
void paint(QPainter& p, const QRectF& box, const ReportRenderer::ChartSeries& series, double dpi);
// Makes the renderer draw its charts with paint(); safe to call again.
void install();
}
