#pragma once
// The blue text of the screens' notes and filter captions.
#include <QString>

class QLabel;
class QWidget;

QLabel* blueLabel(const QString& text, QWidget* parent);
