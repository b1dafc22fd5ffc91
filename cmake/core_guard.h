// Force-included into every source of the core library. Bookkeeping code must
// stay headless: it is driven by tests and tools without a window system.
#pragma once
#if defined(QT_WIDGETS_LIB) || defined(QT_GUI_LIB)
#error "the core library must not use Qt Gui or Qt Widgets"
#endif
