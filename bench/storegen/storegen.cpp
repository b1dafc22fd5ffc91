// Builds a store of a given size for benchmarks and scenario runs:
//   storegen --engine sqlite --folder DIR | --engine postgres
//            [--products N] [--documents N] [--movements N] [--warehouses N]
//            [--suppliers N] [--customers N] [--employees N] [--members N]
//            [--categories TOP] [--subcategories PER_TOP] [--account ID]
#include "BenchEnv.h"
#include "StoreGenerator.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Env env;
    if (!env.open())
        return 1;
    theApp.m_strUserId = env.arg("--account", "1");
    storegen::Sizes s;
    s.products = env.arg("--products", QString::number(s.products)).toLongLong();
    s.documents = env.arg("--documents", QString::number(s.documents)).toLongLong();
    s.movements = env.arg("--movements", QString::number(s.documents)).toLongLong();
    s.warehouses = env.arg("--warehouses", QString::number(s.warehouses)).toInt();
    s.suppliers = env.arg("--suppliers", QString::number(s.suppliers)).toInt();
    s.customers = env.arg("--customers", QString::number(s.customers)).toInt();
    s.employees = env.arg("--employees", QString::number(s.employees)).toInt();
    s.members = env.arg("--members", QString::number(s.members)).toLongLong();
    s.topCategories = env.arg("--categories", QString::number(s.topCategories)).toInt();
    s.subCategories = env.arg("--subcategories", QString::number(s.subCategories)).toInt();
    CAdoConn conn;
    QString error;
    QElapsedTimer t;
    t.start();
    if (!storegen::prepare(conn, &error)
        || !storegen::generate(conn, s, &error, [](const QString& line) { std::printf("%s\n", qPrintable(line)), std::fflush(stdout); })) {
        std::fprintf(stderr, "storegen: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("store of account %s on %s built in %.1f s%s%s\n", qPrintable(theApp.m_strUserId), qPrintable(env.engineName()),
                t.elapsed() / 1000.0, env.postgres ? "" : " in ", env.postgres ? "" : qPrintable(env.settings.sqliteFolder));
    Database::closeAll();
    return 0;
}
