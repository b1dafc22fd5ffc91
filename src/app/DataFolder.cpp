/*
 * Settles which folder holds the account's local files and makes sure the databases in it exist.
 * PrepareDataRoot reads the root stored for the account, points the settings at it, creates the
 * subfolders and supplies the settings file. PreparePrintFolder supplies the print database, at a
 * place taken from those same settings, so it belongs after PrepareDataRoot. Both copy a shipped
 * template first and build from the schema only when the file is still missing.
 */
#include "app/DataFolder.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/ConnectionSettings.h"
#include "data/Database.h"
#include "data/PrivateFiles.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Points the settings and every local file connection at `root`.
void useRoot(const QString& root)
{
    theApp.m_strDataRoot = root;
    // The connections are reconfigured only when the root really changes, and after the new value
    // is stored, because configure receives the whole settings object.
    if (theApp.m_settings.dataRoot != root) {
        theApp.m_settings.dataRoot = root;
        Database::configure(theApp.m_settings);
    }
}
}

QString CDataPan::shareFolder()
{
    // The tests' folder when they name one; then the installed program's,
    // beside its bin folder whatever the prefix; then the source tree's, for
    // the program run from its build tree; last the configured prefix's.
    const QStringList candidates{
        qEnvironmentVariable("MIRL_TEST_SHARE"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/mirl"),
        QStringLiteral(MIRL_SOURCE_SHARE_DIR),
        QStringLiteral(MIRL_SHARE_DIR),
    };
    // The first candidate that is an existing folder wins. An unset test variable yields an empty
    // string and is skipped.
    for (const QString& c : candidates)
        if (!c.isEmpty() && QFileInfo(c).isDir())
            return withSlash(QDir::cleanPath(c));
    // With no folder found the result names a path that may not exist. CopyFolder accepts that as
    // nothing to copy, and the callers then build from the schema.
    return withSlash(QStringLiteral(MIRL_SOURCE_SHARE_DIR));
}

bool CDataPan::CopyFolder(const QString& source, const QString& target)
{
    QDir src(source);
    if (!src.exists())
        return true;
    privatefiles::makeFolder(target);
    const auto entries = src.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString to = withSlash(target) + e.fileName();
        if (e.isDir()) {
            CopyFolder(e.absoluteFilePath(), to);
            continue;
        }
        // QFile::copy refuses to overwrite, so an existing file has to go first.
        QFile::remove(to);
        if (!QFile::copy(e.absoluteFilePath(), to))
            return false;
        privatefiles::protect(to);
    }
    return true;
}

bool CDataPan::PrepareDataRoot(QString* error)
{
    CAdoConn conn;
    const QString local = withSlash(theApp.m_settings.dataRoot);
    const QVariant stored = conn.Scalar(Sql("SELECT pan FROM dian.xt_pan WHERE userid=:userid"));
    // An invalid value alone means that the account has no row yet; together with an error text it
    // means that the query failed.
    if (!conn.lastError().isEmpty() && !stored.isValid()) {
        *error = conn.lastError();
        return false;
    }
    QString root = local;
    if (!stored.isValid() || stored.toString().isEmpty()) {
        if (conn.Insert(QStringLiteral("dian.xt_pan"), {{QStringLiteral("userid"), 0}, {QStringLiteral("pan"), local}},
                        QStringLiteral("xtid"))
            <= 0) {
            *error = conn.lastError();
            return false;
        }
    } else if (QFileInfo(stored.toString()).isDir()) {
        // A stored root that is no folder on this computer leaves `root` at the local one, and the
        // account's row stays unchanged.
        root = withSlash(stored.toString());
    }
    // This comes before the folder and database paths are asked for, since they follow the
    // settings.
    useRoot(root);

    const QString folder = theApp.m_settings.dataFolder();
    privatefiles::makeFolder(root);
    for (const QString& sub : {folder, folder + QStringLiteral("Data"), folder + QStringLiteral("Data/Logfile"),
                               folder + QStringLiteral("backup"), folder + QStringLiteral("backup/zhazhang")})
        privatefiles::makeFolder(sub);
    if (!QFile::exists(CAdoConnQtsys::path())) {
        CopyFolder(shareFolder() + QStringLiteral("JQT_RIR_Data"), folder);
        // The file itself decides here, not the result of the copy, so a missing template folder
        // also leads to the schema.
        if (!QFile::exists(CAdoConnQtsys::path())) {
            // No shipped copy: build the settings template from the schema.
            CAdoConnQtsys qtsys;
            if (!schema::createQtsys(qtsys, error))
                return false;
        }
    }
    return true;
}

bool CDataPan::PreparePrintFolder(QString* error)
{
    if (QFile::exists(CAdoConnPrint::path()))
        return true;
    CopyFolder(shareFolder() + QStringLiteral("JQT_RIR_Print"), theApp.m_settings.printFolder());
    if (QFile::exists(CAdoConnPrint::path()))
        return true;
    CAdoConnPrint print;
    return schema::createPrint(print, error);
}
