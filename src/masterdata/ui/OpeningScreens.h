#pragma once
// Makes the opening-balance screens and the open-the-books dialog reachable
// from their commands, and lets the product dialog enter a new product's
// opening stock.
class QWidget;

void registerOpeningScreens();

// Closes the child frame that holds `view` (its "×" button).
void closeScreenOf(QWidget* view);
