/*
 * Creates or upgrades the databases the settings name, either during a normal start or as a
 * console run that ends with an exit code. Both take the central catalogs first, where they touch
 * them, and then three local files, and stop at the first failure with its reason in `error`. Each
 * database is opened through Database and then handed to a schema function together with the log.
 * The settings must be in force beforehand, because the engine and the place of the central store
 * are read from them.
 */
#include "data/InitDb.h"
#include "app/DataFolder.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstring>

namespace initdb {

namespace {
// Opens a local file under the connection object's name, then creates it.
template <class Conn>
bool localFile(Conn& conn, const QString& path, bool (*create)(AdoConnBase&, QString*, QStringList*),
               QStringList* log, QString* error)
{
    // The lower layer's reason is collected here so that the path can be put in front of it.
    // `error` itself is written without a null check, so callers must pass one.
    QString err;
    if (!Database::openSqliteFile(conn.connectionName(), path, &err)) {
        *error = QStringLiteral("无法打开数据文件 %1: %2").arg(path, err);
        return false;
    }
    if (!create(conn, &err, log)) {
        *error = QStringLiteral("%1: %2").arg(path, err);
        return false;
    }
    return true;
}

// Gives the archive template a connection name for as long as locals() runs. It cannot open
// itself: localFile has to open the file under this name first.
class ArchiveTemplateConn : public AdoConnBase {
public:
    ArchiveTemplateConn() : AdoConnBase(QStringLiteral("archive-template")) {}
    // Also runs when an earlier file failed and this one was never opened; Database::close removes
    // a connection only if Qt knows the name.
    ~ArchiveTemplateConn() override { Database::close(connectionName()); }

protected:
    bool open(const QString&, QString* error) override
    {
        if (error) *error = QStringLiteral("not opened");
        return false;
    }
    QString defaultName() const override { return QStringLiteral("archive-template"); }
};

bool central(QStringList* log, QString* error)
{
    QString err;
    const ConnectionSettings& s = Database::settings();
    // Opened explicitly before the structure is built, so that an unreachable server and a failed
    // upgrade give different messages.
    if (!Database::openCentral(Database::centralName(), &err)) {
        *error = s.engine == Engine::PostgreSQL
            ? QStringLiteral("无法连接数据库服务器 %1:%2/%3: %4").arg(s.host).arg(s.port).arg(s.database, err)
            : QStringLiteral("无法打开数据文件: ") + err;
        return false;
    }
    CAdoConn conn;
    if (!schema::createCentral(conn, &err, log)) {
        *error = QStringLiteral("建立数据库结构失败: ") + err;
        return false;
    }
    return true;
}

bool locals(QStringList* log, QString* error)
{
    CAdoConnQtsys qtsys;
    CAdoConnPrint print;
    ArchiveTemplateConn archive;
    // The chain stops at the first file that fails: later files stay untouched and `error` keeps
    // that file's reason.
    return localFile(qtsys, CAdoConnQtsys::path(), &schema::createQtsys, log, error)
        && localFile(print, CAdoConnPrint::path(), &schema::createPrint, log, error)
        && localFile(archive, CAdoConnZhazhang::folder() + QStringLiteral("zhazhang.db"), &schema::createArchive, log,
                     error);
}
}

bool run(QStringList* log, QString* error) { return central(log, error) && locals(log, error); }

bool atStart(QStringList* log, QString* error)
{
    // On PostgreSQL the central step is skipped, so an unreachable server does not make this
    // function fail.
    if (Database::settings().engine == Engine::SQLite && !central(log, error))
        return false;
    return locals(log, error);
}

Options addOptions(QCommandLineParser& cli)
{
    Options o{QCommandLineOption(QStringLiteral("settings"), QStringLiteral("使用指定的设置文件"), QStringLiteral("FILE")),
              QCommandLineOption(QStringLiteral("init-db"),
                                 QStringLiteral("建立或升级数据库结构后退出(设置中央服务器时使用)"))};
    // The help names the folder of the shipped files, so that an install can be checked, and
    // where the server's credentials come from: the program has none of its own.
    cli.setApplicationDescription(
        QStringLiteral("Tavrin云店\n共享文件: ") + QDir::toNativeSeparators(CDataPan::shareFolder())
        + QStringLiteral("\nPostgreSQL 的用户和密码取自设置文件 [database] 的 user 和 password,程序不内置任何账号。"
                         "密码为空时由 PostgreSQL 客户端库自行取得(~/.pgpass、PGPASSWORD 环境变量或服务文件);"
                         "用户为空时使用当前系统用户名。"));
    cli.addHelpOption();
    // The parser keeps copies; the returned options serve the caller as keys, as in
    // cli.value(opts.settings).
    cli.addOption(o.settings);
    cli.addOption(o.initDb);
    return o;
}

QString setUpCommand(const ConnectionSettings& settings)
{
    const QString command = QStringLiteral("mirl --init-db");
    const QString file = QFileInfo(settings.fileName).absoluteFilePath();
    // Compared as absolute paths, so that the default file given by a relative path still yields
    // the short command.
    if (settings.fileName.isEmpty() || file == QFileInfo(ConnectionSettings::defaultFile()).absoluteFilePath())
        return command;
    // Quoted for the shell when the path holds anything but plain characters.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:@%+=-]+$"));
    if (plain.match(file).hasMatch())
        return command + QStringLiteral(" --settings ") + file;
    // Inside single quotes the shell takes everything literally except the quote itself, which is
    // closed, escaped and reopened: /srv/it's.ini becomes '/srv/it'\''s.ini'. The replacement
    // works on a copy because `file` is const.
    return command + QStringLiteral(" --settings '") + QString(file).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
           + QLatin1Char('\'');
}

QStringList restartArguments(const ConnectionSettings& settings)
{
    // Absolute, since the new process may start in another working folder. Path and option are
    // separate arguments, so no shell quoting is wanted here.
    return {QStringLiteral("--settings"), QFileInfo(settings.fileName).absoluteFilePath()};
}

// Looks at the raw arguments, so it can be asked before any Qt application object exists. Only
// whole arguments match.
bool requested(int argc, char** argv)
{
    // "--help" too: it needs no display, on a server without one as well.
    for (int i = 1; i < argc; ++i)
        for (const char* o : {"--init-db", "--help", "-h", "-?", "--help-all"})
            if (std::strcmp(argv[i], o) == 0)
                return true;
    return false;
}

int commandLine(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirl"));
    QCoreApplication::setOrganizationName(QStringLiteral("mirl"));
    QCommandLineParser cli;
    const Options opts = addOptions(cli);
    // For the help options and for unknown options this prints its text and ends the process, so
    // nothing below touches a database then.
    cli.process(app);

    // Must come before run(), which takes the engine and the server from the settings applied
    // here.
    theApp.useSettings(ConnectionSettings::load(cli.value(opts.settings)));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const ConnectionSettings& s = Database::settings();
    out << QStringLiteral("数据库: %1").arg(engineName(s.engine))
        << (s.engine == Engine::PostgreSQL ? QStringLiteral(" %1:%2/%3").arg(s.host).arg(s.port).arg(s.database)
                                           : QString())
        << Qt::endl;
    QStringList log;
    QString why;
    const bool ok = run(&log, &why);
    // Printed before the result is looked at, so that after a failure the steps already logged are
    // still shown.
    for (const QString& line : log)
        out << line << Qt::endl;
    // While `app` still exists, because Qt's SQL drivers need the application object.
    Database::closeAll();
    if (!ok) {
        err << why << Qt::endl;
        // Distinct from 1, with which the parser ends on a wrong option.
        return 2;
    }
    // An empty log after success is what counts as "nothing changed".
    out << (log.isEmpty() ? QStringLiteral("数据库结构已是最新,没有改动。") : QStringLiteral("完成。")) << Qt::endl;
    return 0;
}
}
