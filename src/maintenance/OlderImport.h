#pragma once
// Import from the older local edition ("从Tavrin6.0导入"): its warehouses,
// categories, products with opening stock, partners and customers with
// opening balances, card types with their first points rule and discount,
// the first birthday rule and the members replace what the account held.
// The older data is checked first; then one unit deletes the account's
// tables and copies, with references through maps from the older ids to
// the new keys. A problem leaves the account exactly as it was.
#include <QString>
#include <functional>

namespace olderimport {
inline const QString kTitle = QStringLiteral("从Tavrin6.0导入");
inline const QString kNoServer = QStringLiteral("SQL2000服务器名不能为空!");
inline const QString kNoDatabase = QStringLiteral("帐套不能为空!");
inline const QString kConnecting = QStringLiteral("正在连接本地服务器,请稍候...");
inline const QString kAsk = QStringLiteral(
    "您即将导入Tavrin6.0商店版基本信息、库存信息和会员信息，导入后现行Tavrin云店版数据将被删除，原6.0版不受影响，确定是否继续?");
inline const QString kDeleting = QStringLiteral("正在删除云店数据...");
inline const QString kProducts = QStringLiteral("正在导入商品信息和库存...");
inline const QString kPartners = QStringLiteral("正在导入客户与往来单位...");
inline const QString kMembers = QStringLiteral("正在导入会员信息...");
inline const QString kLogText = QStringLiteral("导入Tavrin6.0");
inline const QString kDone = QStringLiteral("数据成功导入!");
inline const QString kProblem = QStringLiteral("导入遇到错误:");
// The older server's login (the older edition used "sa").
inline const QString kLoginSetting = QStringLiteral("older/login");
QString login();

// Where the older tables are read: `open` makes a connection of the given
// name on the calling thread; table names are read after `prefix`.
struct Source {
    std::function<bool(const QString& connectionName, QString* error)> open;
    QString prefix;
};
// The older edition's SQL Server (ODBC through FreeTDS).
Source sqlServer(const QString& server, const QString& database, const QString& user, const QString& password);

// Opens the source on this thread and lets it go: whether it answers.
bool connect(const Source& source, QString* error);

using Progress = std::function<void(const QString& text, qint64 done, qint64 total)>;
// Runs on this thread's connections; asks and shows nothing. Only the
// administrator. False with the reason in *error (kProblem + what and which
// row for a problem of the older data); the account is unchanged then.
bool run(const Source& source, const Progress& progress, QString* error);
}
