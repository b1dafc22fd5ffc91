#pragma once
// The shared close command of the screens ("×", "废弃"): closes the child
// frame that holds `view`, or `view`'s own window when it stands alone.
class QWidget;

void closeScreen(QWidget* view);
