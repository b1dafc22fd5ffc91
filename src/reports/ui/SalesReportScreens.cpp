/*
 * Binds three sales report screens to their commands through one template, which builds the view
 * and leaves its opening step to the event loop.
 */
#include "reports/ui/SalesReportScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "reports/ui/SpxsView.h"
#include "reports/ui/SpxsyejiView.h"
#include "reports/ui/SpxsyueView.h"

#include <QTimer>

namespace {
// The books test closes the frame, so it runs once the frame shows.
template <typename View>
void registerSalesReport(const char* id)
{
    ScreenRegistry::registerView(QString::fromLatin1(id), [] {
        auto* v = new View;
        // With `v` as the context object, the pending call is dropped if the view is deleted
        // first.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
}
}

void registerSalesReportScreens()
{
    registerSalesReport<CSpxsView>(cmd::OnOpenSpxs);
    registerSalesReport<CSpxsyejiView>(cmd::OnOpenSpxsyeji);
    registerSalesReport<CSpxsyueView>(cmd::OnOpenSpxsyue);
}
