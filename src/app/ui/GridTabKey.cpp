#include "app/ui/GridTabKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {
class GridTabKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A widget is polished once, before it first shows.
        if (e->type() == QEvent::Polish)
            if (auto* grid = qobject_cast<QAbstractItemView*>(o))
                grid->setTabKeyNavigation(false);
        return false;
    }
};
}

void letTabLeaveGrids()
{
    // Once for the application: the main window may be made again.
    static QPointer<GridTabKey> filter;
    if (filter)
        return;
    filter = new GridTabKey(qApp);
    qApp->installEventFilter(filter);
}
