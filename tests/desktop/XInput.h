#pragma once
// Input through the X server, as a person's keyboard and mouse give it:
// xdotool sends the events to whatever window holds the X input focus while
// this program's event loop keeps running. For the window tests that run on
// a real X server (scripts/xvfb-test.sh).
#include <QObject>
#include <QString>

class QPoint;
class QWidget;

namespace xinput {
// Types text into the window that has the focus: keys through the X server
// for what the keyboard has (ASCII), and Chinese as an input method gives it,
// committed text delivered to the application's focus object. (xdotool can
// type Chinese only by remapping a spare key for each character, which a
// loaded machine reads back too late: characters then go missing in the
// test, not in the program.)
bool type(const QString& text);
// Presses keys in xdotool's names: "Return", "ctrl+k", "Tab".
bool keys(const QString& keys);
// Presses Tab until `w` holds the keyboard focus, as a person walks a
// window's fields; false when the focus went round without reaching it.
bool tabTo(QWidget* w);
// Clicks (or double-clicks) the middle of a widget on the screen.
bool click(QWidget* w, int times = 1);
// The same at a point of the widget (its own coordinates): a row of a grid.
bool click(QWidget* w, int times, const QPoint& at);

// Xvfb runs no window manager, so nothing gives the keyboard back to the
// window under a dialog that closes, as a desktop's window manager does.
// While this lives it plays that part: when a dialog hides and leaves no
// active window, the modal window still open (else the dialog's parent
// window) is activated.
class WindowManagerStandIn : public QObject {
public:
    WindowManagerStandIn();
    ~WindowManagerStandIn() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
}
