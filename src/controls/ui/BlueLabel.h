#pragma once
// The blue text of the screens' notes and filter captions.
#include <QString>

class QLabel;
class QWidget;

QLabel* blueLabel(const QString& text, QWidget* parent);
// Makes the text of a label already made blue.
void paintBlue(QWidget* label);
