#pragma once
// The summaries the posting keeps, per account, as stored and as their
// detail rows add them up, one text each to compare: the movements by
// product, warehouse and month (spmingxiyue against the valid spmingxi
// rows, ckid 0 over all warehouses), the sales totals by product and by
// product and store (spxs, spxsdian against the valid spxsmingxi rows and
// the change each made to them) and the sales by product and year
// (spxsfenxi against the valid sold lines), and the sales by customer
// (dwxiaoshou against the valid lines of a partner), and the bookings by
// direction, account code and month (mingxiyue) and day (mingxiri) against
// the valid mingxi rows. Totals whose figures are all 0 (every sale taken
// back) are left out on both sides.
#include <QString>

namespace summarycheck {
QString stored();
QString summed();
}
