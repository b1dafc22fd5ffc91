#pragma once
// The account's page of the SMS service, on which the store sends what it
// has queued. It opens in the desktop browser at the configured address of
// the service + "/dx/index.asp", with the account's login name and stored
// password digest as the query keys yonghu and mima, both URL-encoded. The
// address holds a secret: it is never logged.
#include <QString>
#include <QUrl>
#include <functional>

namespace sms {

// The setting that holds the base address of the SMS service (written
// empty on first use, so that the owner finds the key).
inline const QString kPlatformSetting = QStringLiteral("sms/platformAddress");

QUrl pageUrl(const QString& base, const QString& yonghu, const QString& mima);

// After the right "服务中心" (1): the account's page, or an empty URL after
// a refusal or failure, which has been shown (no address configured among them).
QUrl accountPage();

// Opens the page as the window layer does it (the command "短信服务中心");
// nothing happens without a window layer.
void setPageOpener(std::function<void()> open);
void openPage();
}
