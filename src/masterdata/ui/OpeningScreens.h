#pragma once
// Makes the opening-balance screens and the open-the-books dialog reachable
// from their commands, and lets the product dialog enter a new product's
// opening stock.
class QWidget;

void registerOpeningScreens();
