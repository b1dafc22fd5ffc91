#pragma once
// The application object: the sign-in state that every screen reads, the open
// request passed from list screens to the screens they open, the chosen
// period and the print parameters. The window layer adds the frames; this
// part stays headless so that services and tests use the same state.
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"
#include "data/Dialect.h"
#include "app/Md5.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// Hand-over from a report to the more detailed report it opens (a product's
// stock movement, a customer's sales lines): the opened report takes it,
// which leaves it empty, so that a later opening from the menu starts clean.
struct ReportRequest {
    QString tag;  // who hands over: "kucun", "danwei", "xiaoshou", "yeji", "xiaoshouhy", "hyjifen", "hycz"
    qint64 spid = 0, ckid = 0, did = 0, ygid = 0, dwid = 0;  // 0: not narrowed
    std::optional<dialect::Period> period{};                 // none: every period
    int year = 0, month = 0;  // the period was chosen as this year and month (else as a range)
    qint64 hyid = 0;          // a member's screens: the member
    QString name{};           // and the member's name
    bool isEmpty() const { return tag.isEmpty(); }
};

class CMirlApp {
public:
    CMirlApp();

    // Connections of the application itself.
    CAdoConn m_conn;
    CAdoConnYonghu m_connYonghu;
    CAdoConnDuanxin m_connDuanxin;
    CAdoConnZhazhang m_connZhazhang;
    CAdoConnQtsys m_connQtsys;

    ConnectionSettings m_settings;

    // Connection flags (see the connection classes).
    int m_bConnected = 0;
    int m_bZhazhangConnected = 0;

    // Sign-in state.
    QString m_strUserId;     // store account (yhid)
    QString m_strYgBianhao;  // employee number
    QString m_strYgid;       // employee id
    QString m_strYgMing;     // employee name
    QString m_strJibie;      // "系统管理员" or "一般用户"
    QString m_strLoginTime;  // server time of the sign-in
    QString m_strDataRoot;   // holds JQT_RIR_Data and JQT_RIR_Print, ends with '/'
    QString m_strShibie;     // machine identity (hashed)
    QString m_strDianMing;   // store bound to this computer
    QString m_strDid;        // its id
    int m_nVersion = 8000;
    int m_nServerVersion = 0;  // newest version published (upgrade check)
    int m_bLoggedIn = 0;       // 1 when an existing account was signed in during this start
    int m_bWideScreen = 1;     // 0 when the user chose to go on with a narrow screen
    qint64 m_nLoginRzid = 0;   // rizhi row of this sign-in (session log)
    CMd5 m_md5;

    // Rows per page of the long lists (page_record).
    int m_nPageShangpin = 100;
    int m_nPageDanwei = 100;
    int m_nPageHy = 100;

    // Open request from a list screen to the screen it opens.
    QString m_strOpenMode;  // "", "view", "hong", "cao", "mo", "jiecun", "jiezhang"
    QString m_strOpenBianhao;
    QString m_strOpenFrom;
    QString m_strOpenTag;

    // Screens open in child frames (the navigation page is not one of them);
    // commands that need every screen closed test that this is empty.
    QList<QObject*> m_listViews;
    bool m_bNavigationOpen = false;
    ReportRequest m_reportRequest;
    ReportRequest takeReportRequest() { return std::exchange(m_reportRequest, ReportRequest()); }
    QString m_strFindDocKind;  // document kind handed to the find dialog

    // Chosen period ("%Y-%m-%d 00:00:00" .. "%Y-%m-%d 23:59:59"), year and month.
    QString m_strKaishi;
    QString m_strJieshu;
    int m_nYear = 0;
    int m_nMonth = 0;

    // Print parameters of the last hand-off.
    QString m_strPrintSql;
    QString m_strPrintTitle;
    QString m_strPrintRight;  // the function owning the print (its styles test its right)
    QString m_strPrintTable;
    QString m_strPrintMulu;

    // Paths and server of imports and archives.
    QString m_bstrExcelPath;
    QString m_strZhazhangFile;
    QString m_bstrServer, m_bstrDatabase, m_bstrUid, m_bstrPwd;

    bool isAdministrator() const;

    // The print view lives in the window layer; it registers itself here.
    std::function<void()> m_openPrintView;
    void OpenPrintView();

    // Set by the sign-in layer: runs the employee sign-in again to change
    // the operator; true when another employee (or the same) signed in.
    std::function<bool()> m_changeOperatorSignIn;
    // Set by the sign-in layer: writes the session log of the signed-in employee.
    std::function<void()> m_writeSessionLog;

    // Points every connection at `settings` (data root included).
    void useSettings(const ConnectionSettings& settings);
    // Forgets who is signed in (change of operator, tests).
    void clearSession();
};

extern CMirlApp theApp;

namespace level {
inline const QString kAdmin = QStringLiteral("系统管理员");
inline const QString kUser = QStringLiteral("一般用户");
}
