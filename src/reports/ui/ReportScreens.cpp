#include "reports/ui/ReportScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "reports/ui/KucunView.h"
#include "reports/ui/KucunbjView.h"
#include "reports/ui/KucunfenleiHzView.h"
#include "reports/ui/PandianMxView.h"
#include "reports/ui/PandianView.h"
#include "reports/ui/SalesReportScreens.h"
#include "reports/ui/SpMingxiView.h"
#include "reports/ui/SpxsdwView.h"
#include "reports/ui/SpxslrView.h"
#include "reports/ui/SpxsmxView.h"

#include <QTimer>

void registerReportScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenKucun, [] {
        auto* v = new CKucunView;
        // The books test closes the frame, so it runs once the frame shows.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenKucunbj, [] {
        auto* v = new CKucunbjView;
        // The books test and the first threshold dialog close the frame: they run once it shows.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenKucunfenleiHz, [] {
        auto* v = new CKucunfenleiHzView;
        // The books test closes the frame and the period dialog needs it shown.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenPandian, [] {
        auto* v = new CPandianView;
        // The period dialog comes once the frame shows.
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenPandianMx, [] {
        auto* v = new CPandianMxView;
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    // From the menu (its right tested by the command) and from a stock report's hand-over.
    for (const char* id : {cmd::OnOpenSpMingxi, cmd::OpenSpMingxiView})
        ScreenRegistry::registerView(QString::fromLatin1(id), [] {
            auto* v = new CSpMingxiView;
            QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
            return v;
        });
    // From the menu and from the other sales reports' hand-overs (the command tests the right).
    ScreenRegistry::registerView(cmd::OnOpenSpxsmx, [] {
        auto* v = new CSpxsmxView;
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenSpxsdw, [] {
        auto* v = new CSpxsdwView;
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenSpxslr, [] {
        auto* v = new CSpxslrView;
        QTimer::singleShot(0, v, [v] { v->OnInitialUpdate(); });
        return v;
    });
    registerSalesReportScreens();
}
