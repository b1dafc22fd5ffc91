#pragma once
// Makes the stock and sales report screens reachable by their commands.
void registerReportScreens();
