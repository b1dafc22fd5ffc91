#include "sms/ui/DxptDlg.h"

#include "sms/SmsPlatform.h"
#include "controls/ui/HelpPage.h"

#include <QDesktopServices>

bool CDxptDlg::DoModal()
{
    // accountPage has said why when there is no page; the page's query holds the password digest.
    const QUrl page = sms::accountPage();
    return !page.isEmpty() && openWebPage(page, sms::kPlatformSetting, false);
}
