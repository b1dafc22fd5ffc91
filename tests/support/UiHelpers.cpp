#include "support/UiHelpers.h"

#include <QApplication>
#include <QWidget>

namespace uitest {
QWidget* topLevel(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}
}
