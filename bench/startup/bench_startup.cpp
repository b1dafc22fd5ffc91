// Start-up to the main window: the headless start-up sequence (account of
// this computer, default rows, sign-in, store, warehouse, upgrade check)
// followed by creating and showing the main window offscreen. Measured on
// the account while its store is empty (the baseline) and again after the
// store holds 1,000,000 products with opening stock and the books opened.
//   bench_startup --engine sqlite|postgres [--products N]
#include "BenchEnv.h"
#include "StoreGenerator.h"
#include "app/Prompt.h"
#include "app/Registration.h"
#include "app/SignIn.h"
#include "app/Startup.h"
#include "app/ui/MainFrame.h"

#include <QApplication>

namespace {
const QString kMachine = QStringLiteral("bench-machine");

class ScriptedUi final : public StartupUi {
public:
    bool registerAccount(const QString& shibie) override
    {
        RegistrationForm f;
        f.yonghu = QStringLiteral("benchshop");
        f.ming = QStringLiteral("测速商店");
        f.dianhua = QStringLiteral("13900000001");
        f.mima = f.repeat = QStringLiteral("pw");
        return Registration().submit(f, shibie);
    }
    bool employeeLogin() override
    {
        return EmployeeSignIn().attempt(level::kAdmin, QStringLiteral("admin"), QStringLiteral("tepul"))
            == EmployeeSignIn::Outcome::SignedIn;
    }
    bool confirmStore() override
    {
        CAdoConn conn;
        return conn.Insert("dian.dian", {{"userid", 0}, {"ming", QStringLiteral("测速商店")}, {"tel", ""}, {"dizhi", ""},
                                         {"shibie", theApp.m_strShibie}}, "did") > 0;
    }
};

struct Quiet final : Prompter {
    QString last;
    void message(const QString& t, const QString&) override { last = t; }
    Answer ask(const QString&, const QString&, bool) override { return No; }
};

// One start of the program to its main window; false when start-up stopped.
bool startToMainWindow(const QString& lockPath)
{
    theApp.clearSession();
    theApp.m_strUserId.clear();
    Startup s;
    s.lockPath = lockPath;
    s.identify = [] { return kMachine; };
    ScriptedUi ui;
    if (s.run(ui) != Startup::Outcome::Ready)
        return false;
    CMainFrame* frame = showMainFrame();
    QCoreApplication::processEvents();
    delete frame;
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    Quiet quiet;
    prompt::install(&quiet);
    const QString lock = env.tmp.path() + QStringLiteral("/run.lock");
    CAdoConn conn;
    QString error;
    if (!storegen::prepare(conn, &error)) {
        std::fprintf(stderr, "schema: %s\n", qPrintable(error));
        return 1;
    }
    // The first start registers the account of this computer.
    if (!startToMainWindow(lock)) {
        std::fprintf(stderr, "first start: %s\n", qPrintable(quiet.last));
        return 1;
    }
    const QString account = theApp.m_strUserId;
    auto measure = [&] {
        bool ok = true;
        const double t = bench::medianMicros(5, [&] { ok = startToMainWindow(lock) && ok; });
        if (!ok)
            std::fprintf(stderr, "start-up stopped: %s\n", qPrintable(quiet.last));
        return t;
    };
    const double empty = measure();

    storegen::Sizes sizes;
    sizes.products = env.arg("--products", "1000000").toLongLong();
    theApp.m_strUserId = account;
    const QString ygid = theApp.m_strYgid;
    if (!storegen::prepare(conn, &error) || !storegen::generate(conn, sizes, &error)) {
        std::fprintf(stderr, "store: %s\n", qPrintable(error));
        return 1;
    }
    theApp.m_strYgid = ygid;
    const double full = measure();
    bench::report(env.engineName(), QStringLiteral("start-up to the main window, %1 products").arg(sizes.products), full, empty);
    prompt::install(nullptr);
    Database::closeAll();
    return 0;
}
