#pragma once
// Makes the sales totals reports reachable by their commands: product sales
// status, salesperson performance and the monthly analysis.
void registerSalesReportScreens();
