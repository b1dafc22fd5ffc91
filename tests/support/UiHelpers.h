#pragma once
// Helpers for window tests under QT_QPA_PLATFORM=offscreen.
#include <QString>

class QWidget;

namespace uitest {
// The first visible top-level widget of the given class name, or nullptr.
QWidget* topLevel(const char* className);
}
