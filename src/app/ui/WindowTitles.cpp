/*
 * Watches the show events of the whole application and gives the program's title to windows that
 * have none at that moment; a title set before the show is kept.
 */
#include "app/ui/WindowTitles.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
class UntitledWindows : public QObject {
public:
    UntitledWindows(const QString& title, QObject* parent) : QObject(parent), m_title(title) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The type is checked before the static_cast below, since the filter sees events of
        // objects that are no widgets.
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // Menus, pop-ups and tips have no title bar and no place in the window list.
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && w->windowTitle().isEmpty())
            w->setWindowTitle(m_title);
        // False lets the event go on to the window; the filter only looks on.
        return false;
    }

private:
    QString m_title;
};
}

// The application owns the filter, which therefore lasts as long as it does.
void nameUntitledWindows(QApplication& app, const QString& title) { app.installEventFilter(new UntitledWindows(title, &app)); }
