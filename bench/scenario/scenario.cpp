// Runs a scenario file against a store, headless, and prints one line per
// entry: the number (or template name) it gave, "拒绝<TAB>text" or
// "未实现<TAB>kind".
//   scenario --engine sqlite --folder DIR | --engine postgres  [--account ID]  FILE.json
//   scenario --make N [--seed S]      writes a generated scenario to stdout
#include "BenchEnv.h"
#include "Runner.h"
#include "StoreGenerator.h"

#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    const QString make = env.arg("--make", QString());
    if (!make.isEmpty()) {
        const QByteArray json = scenario::toJson(scenario::generate(make.toInt(), env.arg("--seed", "1").toUInt()));
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return 0;
    }
    const QString path = QCoreApplication::arguments().last();
    QFile f(path);
    if (argc < 2 || !path.endsWith(QLatin1String(".json")) || !f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: scenario --engine sqlite|postgres [--folder DIR] [--account ID] FILE.json\n"
                             "       scenario --make N [--seed S] > FILE.json\n");
        return 2;
    }
    scenario::Scenario s;
    QString error;
    if (!scenario::parse(f.readAll(), &s, &error) || !env.open()) {
        std::fprintf(stderr, "scenario: %s\n", qPrintable(error));
        return 1;
    }
    theApp.m_strUserId = env.arg("--account", "1");
    CAdoConn conn;
    if (!storegen::prepare(conn, &error) || !scenario::loadMaster(conn, s.master, &error)) {
        std::fprintf(stderr, "scenario: master data: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    scenario::Runner runner;
    int done = 0, refused = 0, notBuilt = 0;
    for (int i = 0; i < s.documents.size(); ++i) {
        const scenario::Outcome o = runner.run(s.documents[i]);
        done += o.done();
        notBuilt += o.notBuilt;
        refused += !o.done() && !o.notBuilt;
        std::printf("%d\t%s\n", i + 1, qPrintable(o.text()));
    }
    std::fprintf(stderr, "%d done, %d refused, %d of kinds not built, %.1f s\n", done, refused, notBuilt, t.elapsed() / 1000.0);
    Database::closeAll();
    return 0;
}
