#include "app/ui/GridTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

namespace {
class GridTips : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        auto* viewport = qobject_cast<QWidget*>(o);
        auto* grid = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (!grid || grid->viewport() != viewport || grid->toolTip().isEmpty())
            return false;
        auto* help = static_cast<QHelpEvent*>(e);
        // A cell with a tip of its own shows that one.
        if (!grid->indexAt(help->pos()).data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        QToolTip::showText(help->globalPos(), grid->toolTip(), grid, QRect(), grid->toolTipDuration());
        e->accept();
        return true;
    }
};
}

void showGridTips()
{
    // Once for the application: the main window may be made again.
    static QPointer<GridTips> filter;
    if (filter)
        return;
    filter = new GridTips(qApp);
    qApp->installEventFilter(filter);
}
