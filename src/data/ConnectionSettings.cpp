/*
 * Reads and writes the program's INI file, which holds the database connection, the data folders
 * and single keys that callers look up by name. load() fills an object from the file over built-in
 * defaults, and writes the file out if it was missing. save() stores the fields again, while
 * value() and setValue() open the file afresh on each call and bypass the fields. The file holds
 * the password, so the paths that write it narrow its permissions to the owner afterwards.
 */
#include "data/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// An empty folder stays empty: a slash added to it would turn "not set" into the root directory.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

namespace {
void restrictToOwner(const QString& file)
{
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}

QString engineName(Engine e) { return e == Engine::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite"); }

QString ConnectionSettings::defaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/mirl.ini");
}

ConnectionSettings ConnectionSettings::load(const QString& file)
{
    ConnectionSettings s;
    s.fileName = file.isEmpty() ? defaultFile() : file;
    s.dataRoot = withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Noted before QSettings and save() get to touch the path.
    const bool existed = QFileInfo::exists(s.fileName);
    {
        QSettings ini(s.fileName, QSettings::IniFormat);
        const QString eng = ini.value(QStringLiteral("database/engine"), QStringLiteral("sqlite")).toString().toLower();
        // Any other text, a misspelt name included, selects SQLite.
        s.engine = (eng == QLatin1String("postgres") || eng == QLatin1String("postgresql")) ? Engine::PostgreSQL : Engine::SQLite;
        s.host = ini.value(QStringLiteral("database/host"), s.host).toString();
        s.port = ini.value(QStringLiteral("database/port"), s.port).toInt();
        s.database = ini.value(QStringLiteral("database/name"), s.database).toString();
        s.user = ini.value(QStringLiteral("database/user"), s.user).toString();
        s.password = ini.value(QStringLiteral("database/password"), s.password).toString();
        s.dataRoot = withSlash(ini.value(QStringLiteral("paths/dataRoot"), s.dataRoot).toString());
        // Read after dataRoot, because its default is built from it: a dataRoot of "/srv/x"
        // becomes "/srv/x/", and the default here "/srv/x/JQT_RIR_Data/Server/".
        s.sqliteFolder = withSlash(ini.value(QStringLiteral("database/sqliteFolder"), s.dataFolder() + QStringLiteral("Server/")).toString());
    }
    if (!existed)
        s.save();
    return s;
}

bool ConnectionSettings::save(QString* error) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // Create the file empty and owner-only before the password goes in.
    if (!QFileInfo::exists(fileName)) {
        QFile f(fileName);
        if (!f.open(QIODevice::WriteOnly)) {
            if (error) *error = f.errorString();
            return false;
        }
        f.close();
    }
    restrictToOwner(fileName);
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/engine"), engineName(engine));
    ini.setValue(QStringLiteral("database/host"), host);
    ini.setValue(QStringLiteral("database/port"), port);
    ini.setValue(QStringLiteral("database/name"), database);
    ini.setValue(QStringLiteral("database/user"), user);
    ini.setValue(QStringLiteral("database/password"), password);
    ini.setValue(QStringLiteral("database/sqliteFolder"), sqliteFolder);
    ini.setValue(QStringLiteral("paths/dataRoot"), dataRoot);
    ini.remove(QStringLiteral("local/password"));  // an older key that nothing reads
    ini.sync();
    // Set again because sync() may put a new file in place of the one restricted above.
    restrictToOwner(fileName);
    // Write errors show up in status() only once sync() has run.
    if (ini.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("无法写入设置文件: ") + fileName;
        return false;
    }
    return true;
}

QString ConnectionSettings::dataFolder() const { return dataRoot + QStringLiteral("JQT_RIR_Data/"); }
QString ConnectionSettings::printFolder() const { return dataRoot + QStringLiteral("JQT_RIR_Print/"); }

QVariant ConnectionSettings::value(const QString& key, const QVariant& def) const
{
    QSettings ini(fileName, QSettings::IniFormat);
    // With an invalid `def` a missing key is only looked up, and the file stays as it is.
    if (!ini.contains(key) && def.isValid()) {
        // Write the default back so that the owner can see and change it.
        ini.setValue(key, def);
        ini.sync();
        restrictToOwner(fileName);
    }
    return ini.value(key, def);
}

// Changes the file alone: the fields keep what load() read, and a later save() writes them back
// over the keys it shares.
void ConnectionSettings::setValue(const QString& key, const QVariant& v) const
{
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue(key, v);
    ini.sync();
    restrictToOwner(fileName);
}
