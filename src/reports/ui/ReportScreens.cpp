#include "reports/ui/ReportScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "reports/ui/KucunView.h"

#include <QTimer>

void registerReportScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenKucun, [] {
        auto* v = new CKucunView;
        // The books test closes the frame, so it runs once the frame shows.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
}
