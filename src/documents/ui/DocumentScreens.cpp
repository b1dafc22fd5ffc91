#include "documents/ui/DocumentScreens.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "documents/ui/DanJinView.h"
#include "documents/ui/DanxsView.h"

void registerDocumentScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenDanJin, [] {
        // Opening takes the open request at once, before anything else can change it.
        auto* v = new CDanJinView;
        v->OnInitialUpdate();
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenDanxs, [] {
        auto* v = new CDanxsView;
        v->OnInitialUpdate();
        return v;
    });
}
