#include "sms/ui/SmsScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "sms/SmsPlatform.h"
#include "sms/ui/DxptDlg.h"
#include "sms/ui/FaDuanxinDlg.h"

void registerSmsScreens()
{
    ScreenRegistry::registerDialog(cmd::OnOpenFaDuanxin, [](QWidget* parent) {
        CFaDuanxinDlg send(parent);
        send.m_request = sms::takeSendRequest();  // none from the menu: a number typed in
        send.DoModal();
    });
    ScreenRegistry::registerDialog(cmd::OnOpenDxpt, [](QWidget* parent) {
        CDxptDlg platform(parent);
        platform.DoModal();
    });
    sms::setPageOpener([] { ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenDxpt)); });
}
