#include "sms/ui/DxptDlg.h"

#include "sms/SmsPlatform.h"

#include <QDesktopServices>

bool CDxptDlg::DoModal()
{
    const QUrl page = sms::accountPage();
    return !page.isEmpty() && QDesktopServices::openUrl(page);
}
