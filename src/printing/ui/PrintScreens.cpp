#include "printing/ui/PrintScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "printing/ui/PrintView.h"

void registerPrintScreens()
{
    ScreenRegistry::registerView(cmd::OpenPrintView, [] { return new CPrintView(PrintRequest::fromApp()); });
}
