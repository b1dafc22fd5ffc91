/*
 * Ties the SMS windows to the commands that open them, and hands two callbacks to other parts: the
 * template picker's add handler and the page opener of sms. Calling it opens nothing; each lambda
 * builds its window when it is run.
 */
#include "sms/ui/SmsScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "sms/SmsPlatform.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "sms/ui/DxmobanDlg.h"
#include "sms/ui/DxmobanView.h"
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
    ScreenRegistry::registerView(cmd::OnOpenDxmoban, [] { return new CDxmobanView; });
    // "新增" of the template picker.
    picker::setAddHandler(picker::Record::SmsTemplate, [](QWidget* parent) -> qint64 {
        CDxmobanDlg editor(parent);
        editor.m_strMode = QStringLiteral("add");
        // The picker gets the key of the saved template, or 0 when the editor was cancelled.
        return editor.DoModal() == QDialog::Accepted ? editor.savedKey() : 0;
    });
    // Opens by command, so the page comes up through the same registered lambda as above.
    sms::setPageOpener([] { ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenDxpt)); });
}
