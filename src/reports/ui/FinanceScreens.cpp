#include "reports/ui/FinanceScreens.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "reports/ui/CwmingxiView.h"
#include "reports/ui/FinanceLedgerViews.h"

void registerFinanceScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenCwMingxiList, [] { return new CCwMingxiListView; });
    ScreenRegistry::registerView(cmd::OnOpenCwwlmx, [] { return new CCwwlmxView; });
    // A store whose books are not open shows the statement's message and no screen.
    ScreenRegistry::registerView(cmd::OnOpenCwmingxi, []() -> QWidget* {
        auto* v = new CCwmingxiView;
        if (v->OnInitialUpdate())
            return v;
        delete v;
        return nullptr;
    });
}
