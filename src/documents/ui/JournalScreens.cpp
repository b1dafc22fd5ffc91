/*
 * Ties six menu commands to functions that create their views. The views are built when such a
 * function is called, not at registration, so registering costs no database work.
 */
#include "documents/ui/JournalScreens.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "documents/ui/DanLiushuiView.h"
#include "documents/ui/DanlinshouJcView.h"
#include "documents/ui/DraftListViews.h"
#include "documents/ui/OrderListViews.h"

#include <QTimer>

void registerJournalScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenDanLiushui, [] {
        // The zero timer fires from the event loop, after this function has returned the view.
        // Passing v as context cancels the call if the view is destroyed first.
        auto* v = new CDanLiushuiView;
        // The period question comes once the frame shows.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenDanjuCaogao, [] { return new CDanjuCaogaoView; });
    ScreenRegistry::registerView(cmd::OnOpenDanjuMoban, [] { return new CDanjuMobanView; });
    ScreenRegistry::registerView(cmd::OnOpenDanlinshouJc, [] { return new CDanlinshouJcView; });
    ScreenRegistry::registerView(cmd::OnOpenDingdanJin, [] { return new CDingdanJinView; });
    ScreenRegistry::registerView(cmd::OnOpenDingdanXs, [] { return new CDingdanXsView; });
}
