/*
 * Takes the program from launch to a signed-in employee with a store, or ends it with an exit
 * code. run calls the private steps in a fixed order, because later ones use what earlier ones
 * left in theApp: the machine identity finds the account, the account is needed for the sign-in,
 * and the store's name goes into the default warehouse. A step that fails leaves its text in
 * error, and run passes it to stop. The lock is taken first and stays in m_instance as long as the
 * Startup object lives.
 */
#include "app/Startup.h"
#include "app/DataFolder.h"
#include "app/FirstRunData.h"
#include "app/MachineIdentity.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Upgrade.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"

namespace {
const QString kBindingReminder = QStringLiteral("用户绑定");
}

// An empty message shows nothing, which suits failures already reported and a cancel by the user.
Startup::Outcome Startup::stop(int code, const QString& message)
{
    // Start-up belongs to no screen: its refusals stand under the program's title.
    if (!message.isEmpty())
        prompt::warning(message, prompt::kAppTitle);
    m_exitCode = code;
    return Outcome::Exit;
}

bool Startup::prepareCentral(QString* error)
{
    // The embedded default makes and upgrades its own tables at start. A
    // central server is set up and upgraded with --init-db only: a program
    // that does not fit its tables says so here, before anything is written,
    // rather than at the first statement that meets a missing column.
    if (theApp.m_settings.engine == Engine::SQLite)
        return schema::createCentral(theApp.m_connYonghu, error);
    return schema::centralFits(theApp.m_connYonghu, error);
}

// Finding no row is not a failure: the account id becomes empty and the result is true, which
// sends run to the registration. If several accounts know this computer, the lowest shibieid wins.
bool Startup::findAccount(QString* error)
{
    const CRecordset rs = theApp.m_connYonghu.GetRecordSet(
        Sql("SELECT yhid FROM yonghu.shibie WHERE shibie=:s AND lid=2 ORDER BY shibieid LIMIT 1").bind("s", theApp.m_strShibie));
    if (!rs.IsOpen()) {
        *error = theApp.m_connYonghu.lastError();
        return false;
    }
    theApp.m_strUserId = rs.IsEOF() ? QString() : rs.GetCollect("yhid");
    return true;
}

// Both inserts run only when their row is absent, so calling this again adds no duplicates. The
// new yhzk row starts with bangding 0, which signIn reads as not bound.
bool Startup::recordComputer(QString* error)
{
    CAdoConnYonghu yonghu;
    const qint64 yhid = theApp.m_strUserId.toLongLong();
    return runUnit(yonghu, [&](QString*) {
        const QVariant known = yonghu.Scalar(Sql("SELECT 1 FROM yonghu.shibie WHERE shibie=:s AND yhid=:yhid AND lid=2")
                                                 .bind("s", theApp.m_strShibie)
                                                 .bind("yhid", yhid));
        if (!known.isValid()
            && !yonghu.ExecuteSQL(Sql("INSERT INTO yonghu.shibie (yhid, lid, shibie) VALUES (:yhid, 2, :s)")
                                      .bind("yhid", yhid)
                                      .bind("s", theApp.m_strShibie)))
            return false;
        const QVariant status = yonghu.Scalar(Sql("SELECT 1 FROM yonghu.yhzk WHERE yhid=:yhid AND lid=2").bind("yhid", yhid));
        return status.isValid()
            || yonghu.ExecuteSQL(Sql("INSERT INTO yonghu.yhzk (yhid, lid, bangding) VALUES (:yhid, 2, 0)").bind("yhid", yhid));
    }, error);
}

bool Startup::signIn(StartupUi& ui)
{
    // A missing yhzk row converts to 0 and so counts as unbound.
    const int bangding = theApp.m_connYonghu
                             .Scalar(Sql("SELECT bangding FROM yonghu.yhzk WHERE yhid=:yhid AND lid=2")
                                         .bind("yhid", theApp.m_strUserId.toLongLong()))
                             .toInt();
    if (bangding != 0) {
        // The result is not needed here; m_strYgBianhao shows below whether an employee was signed
        // in.
        ui.qrSignIn();
    } else {
        CAdoConn conn;
        const QVariant caozuo = conn.Scalar(Sql("SELECT caozuo FROM dian.tishi WHERE lei=:lei AND userid=:userid").bind("lei", kBindingReminder));
        // The prompt appears when the account has no such row or its caozuo is 0; another number
        // keeps it away.
        if (!caozuo.isValid() || caozuo.toInt() == 0)
            ui.bindingPrompt();
    }
    // The employee login opens only when the ways above signed nobody in. Its true is not enough
    // by itself: the number must also be in theApp.
    if (theApp.m_strYgBianhao.isEmpty() && !ui.employeeLogin())
        return false;
    return !theApp.m_strYgBianhao.isEmpty();
}

bool Startup::storeOfComputer(StartupUi& ui, QString* error)
{
    CAdoConn conn;
    // error is set only when the query fails, so no row with an empty error means that no store is
    // bound to this computer, the one case in which the dialog is offered.
    const auto find = [&] {
        const CRecordset rs = conn.GetRecordSet(
            Sql("SELECT did, ming FROM dian.dian WHERE shibie=:s AND userid=:userid ORDER BY did LIMIT 1").bind("s", theApp.m_strShibie));
        if (!rs.IsOpen())
            *error = conn.lastError();
        if (rs.IsEOF())
            return false;
        theApp.m_strDid = rs.GetCollect("did");
        theApp.m_strDianMing = rs.GetCollect("ming");
        return true;
    };
    if (find())
        return true;
    if (!error->isEmpty() || !ui.confirmStore())
        return false;
    // The search is repeated after the dialog because find is what fills m_strDid and
    // m_strDianMing.
    return find();
}

bool Startup::defaultWarehouse(QString* error)
{
    CAdoConn conn;
    const CRecordset rs = conn.GetRecordSet(Sql("SELECT ckid FROM dian.cangku WHERE userid=:userid LIMIT 1"));
    if (!rs.IsOpen()) {
        *error = conn.lastError();
        return false;
    }
    // One existing warehouse is enough, whatever its name.
    if (!rs.IsEOF())
        return true;
    // The new warehouse takes the store's name, so storeOfComputer has to succeed before this
    // runs.
    if (conn.Insert(QStringLiteral("dian.cangku"),
                    {{QStringLiteral("userid"), 0}, {QStringLiteral("cangku"), theApp.m_strDianMing},
                     {QStringLiteral("tel"), QStringLiteral("")}, {QStringLiteral("dizhi"), QStringLiteral("")}, {QStringLiteral("shibie"), QStringLiteral("")}},
                    QStringLiteral("ckid"))
        > 0)
        return true;
    *error = conn.lastError();
    return false;
}

QString Startup::accountUserName()
{
    CAdoConnYonghu yonghu;
    return yonghu.Scalar(Sql("SELECT yonghu FROM yonghu.yonghu WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()))
        .toString();
}

Startup::Outcome Startup::run(StartupUi& ui)
{
    // Taken before the database is opened, so a second copy stops without touching the data.
    m_instance = std::make_unique<SingleInstance>(lockPath.isEmpty() ? SingleInstance::defaultPath() : lockPath);
    switch (m_instance->acquire()) {
    case SingleInstance::Result::Acquired:
        break;
    case SingleInstance::Result::Running:
        return stop(1, SingleInstance::kRunning);
    case SingleInstance::Result::Failed:
        return stop(1, SingleInstance::kFailed);
    }

    ui.wait(QStringLiteral("正在加载信息,请稍候..."));
    theApp.m_strShibie = identify ? identify() : machine::identity();
    theApp.m_bLoggedIn = 0;
    ui.wait(QStringLiteral("正在检测网络,请稍候..."));
    theApp.m_connYonghu.Connect();
    if (!theApp.m_connYonghu.isConnected())
        return stop(1);  // the connection has said why

    QString error;
    if (!prepareCentral(&error))
        return stop(1, error);  // something to set right before the program can run
    if (!findAccount(&error))
        return stop(1, error);
    if (theApp.m_strUserId.isEmpty()) {
        // An accepted dialog must also have left an account id in theApp, since the steps below
        // work on that account.
        if (!ui.registerAccount(theApp.m_strShibie) || theApp.m_strUserId.isEmpty())
            return stop(1);
        // m_bLoggedIn was set to 0 above, so it is non-zero here only if the registration step led
        // to a login, as AccountSignIn::attempt does. Recording the computer then lets findAccount
        // find the account at the next start.
        if (theApp.m_bLoggedIn && !recordComputer(&error))
            return stop(1, error);
    }

    CDataPan pan;
    if (!pan.PrepareDataRoot(&error) || !pan.PreparePrintFolder(&error))
        return stop(1, error);
    const QString preparing = QStringLiteral("正在准备数据...");
    ui.progress(preparing, 0, firstrun::kSteps);
    if (!firstrun::SeedDefaultData(&error, [&ui, &preparing](int done) { ui.progress(preparing, done, firstrun::kSteps); }))
        return stop(1, error);

    // signIn takes a non-empty m_strYgBianhao as an employee already signed in, so the session
    // must be empty before it. The account id has to survive this, as signIn reads it.
    theApp.clearSession();
    // With no employee number left this is a plain cancel and ends with 0; a refusal that leaves a
    // number in theApp ends with 1.
    if (!signIn(ui))
        return stop(theApp.m_strYgBianhao.isEmpty() ? 0 : 1);  // cancelled at the login

    // storeOfComputer reads a non-empty error as a failed query, so the text has to start empty.
    error.clear();
    // An empty error here means that there is still no store after the dialog, so kNoStore
    // explains it.
    if (!storeOfComputer(ui, &error))
        return stop(1, error.isEmpty() ? kNoStore : error);
    if (!defaultWarehouse(&error))
        return stop(1, error);

    theApp.m_reportRequest = ReportRequest();
    theApp.m_nVersion = 8000;
    // Only the wait text depends on the notice switch; the check itself runs either way, so a
    // forced update is still noticed.
    if (!upgrade::noticeOff())
        ui.wait(upgrade::kChecking);
    switch (upgrade::checkAtStartup()) {
    case upgrade::Action::ForceUpdate:
        // A forced version never runs on the old one.
        upgrade::startUpdater();
        return stop(0);
    case upgrade::Action::ShowNotice:
        ui.upgradeNotice();
        break;
    case upgrade::Action::Nothing:
        break;
    }
    return Outcome::Ready;
}
