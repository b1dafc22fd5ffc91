#pragma once
// Input through the X server, as a person's keyboard and mouse give it:
// xdotool sends the events to whatever window holds the X input focus while
// this program's event loop keeps running. For the window tests that run on
// a real X server (scripts/xvfb-test.sh).
#include <QString>

class QWidget;

namespace xinput {
// Types text (Chinese included) into the window that has the focus.
bool type(const QString& text);
// Presses keys in xdotool's names: "Return", "ctrl+k", "Tab".
bool keys(const QString& keys);
// Clicks (or double-clicks) the middle of a widget on the screen.
bool click(QWidget* w, int times = 1);
}
