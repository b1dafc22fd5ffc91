#pragma once
// Where the databases are. Kept in an INI file readable by its owner only,
// because it holds the server password.
#include <QString>
#include <QVariant>

enum class Engine { SQLite, PostgreSQL };

struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    // PostgreSQL central server: the four catalogs are schemas of this database.
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString database = QStringLiteral("mirl");
    // No credentials are built in. Empty ones are left to the client
    // library: the login name of the user, and a password from ~/.pgpass,
    // PGPASSWORD or a service file.
    QString user;
    QString password;
    // Embedded default: the folder holding the central SQLite files.
    QString sqliteFolder;
    // Root that holds "JQT_RIR_Data" and "JQT_RIR_Print" (ends with '/').
    QString dataRoot;

    QString fileName;  // the settings file these values came from

    static QString defaultFile();
    // Reads the file; missing keys keep their defaults. Creates the file with
    // owner-only permissions when it does not exist yet.
    static ConnectionSettings load(const QString& file = QString());
    bool save(QString* error = nullptr) const;

    QString dataFolder() const;   // dataRoot + "JQT_RIR_Data/"
    QString printFolder() const;  // dataRoot + "JQT_RIR_Print/"

    // Extra keys of other subsystems (built-in passwords, endpoints, paths).
    QVariant value(const QString& key, const QVariant& def = {}) const;
    void setValue(const QString& key, const QVariant& v) const;
};

QString engineName(Engine e);
// The folder path with a trailing '/' (an empty path stays empty).
QString withSlash(QString folder);
