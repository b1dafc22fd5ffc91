// Runs a scenario file against a store, headless, and prints one line per
// document: its number, "拒绝<TAB>text" or "未实现<TAB>kind".
//   scenario --engine sqlite --folder DIR | --engine postgres  [--account ID]  FILE.json
//   scenario --make N [--seed S]      writes a generated scenario to stdout
#include "BenchEnv.h"
#include "Scenario.h"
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
    int posted = 0, refused = 0, notBuilt = 0;
    for (int i = 0; i < s.documents.size(); ++i) {
        const scenario::Outcome o = scenario::post(s.documents[i]);
        posted += o.posted();
        notBuilt += o.notBuilt;
        refused += !o.posted() && !o.notBuilt;
        std::printf("%d\t%s\n", i + 1, qPrintable(o.text(s.documents[i])));
    }
    std::fprintf(stderr, "%d posted, %d refused, %d of kinds not built, %.1f s\n", posted, refused, notBuilt, t.elapsed() / 1000.0);
    Database::closeAll();
    return 0;
}
