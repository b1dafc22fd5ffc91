#pragma once
// Makes the sales totals reports reachable by their commands: product sales
// status and salesperson performance.
void registerSalesReportScreens();
