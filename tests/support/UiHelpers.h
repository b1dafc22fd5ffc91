#pragma once
// Helpers for window tests under QT_QPA_PLATFORM=offscreen.
#include <QString>

class QWidget;

namespace uitest {
// The first visible top-level widget of the given class name, or nullptr.
QWidget* topLevel(const char* className);
// Types text into a widget as a person would: ASCII as key clicks, other
// characters (Chinese) as committed input-method text, which is how they
// reach a widget from an input method (key clicks take ASCII only).
void typeText(QWidget* w, const QString& text);
}
