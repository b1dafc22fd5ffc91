#pragma once
// The upgrade check: the program's version against the newest one published
// in yonghu.shengji. The updater is an outside program whose absolute path is
// a setting; it is started without a shell. With none configured the user is
// told where to get the new version.
#include <QString>

namespace upgrade {
inline const QString kProduct = QStringLiteral("Tavrin进销存8");
inline const QString kNoticeKind = QStringLiteral("升级");
inline const QString kLatest = QStringLiteral("当前版本是最新的!");
inline const QString kChecking = QStringLiteral("正在验证版本信息,请稍候...");

struct Published {
    bool found = false;
    int banben = 0;
    bool qiangzhi = false;
    QString beizhu;
};
// Reads the published version into theApp.m_nServerVersion as well.
Published read();

enum class Action { Nothing, ShowNotice, ForceUpdate };
// The silent check at the end of start-up. Adds the account's notice switch
// row when missing. Database errors are shown and give Nothing.
Action checkAtStartup();

// The notice switch "以后不再提示" of the account.
bool noticeOff();
bool setNoticeOff(bool off);

// Starts the configured updater (true), or shows where to get the new
// version (false). The caller ends the program after true.
bool startUpdater();
QString updaterSetting();  // the settings key of the updater's path
}
