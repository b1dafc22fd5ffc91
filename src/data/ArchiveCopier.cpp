/*
 * Copies one account's rows from the store database into a new SQLite archive, table by table in
 * the fixed order of copyGroups(). copy() builds the schema in a ".part" file, takes the indexes
 * off, fills the tables and puts the indexes back in one transaction, then renames the file, so
 * the target name appears only after a full copy. The source is streamed through ForEach inside
 * one unit of work, and each row goes straight into a prepared insert. Progress is reported per
 * group and per counted row, and a callback that returns false ends the copy. The member row
 * counts are filled along the way and emptied again on failure.
 */
#include "data/ArchiveCopier.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/schema/TableDef.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace archive {

namespace {
// Builds one table entry. A counted table adds to its group's total and reports progress row by
// row. One marked firstOnly must not be counted: the count query ignores the limit, so the total
// would exceed the rows copied. Columns in skip are left out of both the select and the insert.
CopyTable t(const char* table, const char* key, bool counted, bool firstOnly = false, QStringList skip = {})
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), counted, firstOnly, std::move(skip)};
}

// The thread id makes the name unique per thread, because a Qt database connection may be used
// only in the thread that created it.
QString targetName()
{
    return QStringLiteral("archive-copy@%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// Times go into the archive in the text form every reader expects.
QVariant archived(const QVariant& v, schema::Kind kind)
{
    // A null goes through as null, so an unset date does not become a text.
    if (v.isNull())
        return v;
    switch (kind) {
    case schema::Kind::DateTime: return dialect::timeText(v);
    case schema::Kind::Date: return dialect::dateText(v);
    default: return v;
    }
}
}

// The copy order, and with it the order of the progress steps. Table and key names are put into
// the SQL as plain text, so they must stay fixed literals. Each table needs a definition that
// schema::findStoreTable finds, otherwise the whole copy fails. A new group also needs a text in
// stepText() under the same name.
const QList<CopyGroup>& copyGroups()
{
    static const QList<CopyGroup> g = {
        {"ArchiveSystemTables",
         {t("bianhao", "bhid", false), t("kaizhang", "id", false, true), t("qxian", "qxid", false),
          t("qxlei", "qleiid", false), t("shezhi", "sid", false), t("tishi", "tsid", false),
          t("djlei", "djleiid", false)}},
        {"ArchiveProductTables",
         {t("shangpin", "spid", true), t("lei", "leiid", false), t("jldanwei", "jlid", false),
          t("xiaopiao", "xpid", false, false, {QStringLiteral("tupian")}), t("fguige", "fgid", false)}},
        {"ArchiveStoreTables", {t("dian", "did", false)}},
        {"ArchivePartnerTables", {t("danwei", "dwid", true)}},
        {"ArchiveEmployeeTables",
         {t("yuangong", "ygid", false, false, {QStringLiteral("bangding")}), t("ygyeji", "ygyjid", false)}},
        {"ArchiveWarehouseTables", {t("cangku", "ckid", false)}},
        {"ArchiveAccountTables", {t("kemu", "kmid", false)}},
        {"ArchiveOpeningStockTables", {t("qckucun", "qckcid", true), t("qcckkucun", "qcckid", true)}},
        {"ArchiveOpeningPartnerTables", {t("qcdanwei", "qcysfid", true)}},
        {"ArchiveOpeningAccountTables", {t("qckemu", "qckmid", false)}},
        {"ArchiveJournalTables", {t("liushui", "lsid", true)}},
        {"ArchiveDraftTables", {t("caogao", "cgid", false)}},
        {"ArchiveTemplateTables", {t("moban", "mbid", false)}},
        {"ArchiveOrderTables", {t("dingdan", "ddid", true), t("djdingdan", "djddid", true)}},
        {"ArchivePurchaseDocTables", {t("djjintui", "djjtid", true)}},
        {"ArchiveTransferDocTables", {t("djdiaobo", "djdbid", true)}},
        {"ArchiveLossOverflowDocTables", {t("djbsby", "djbsid", true)}},
        {"ArchiveStocktakingDocTables", {t("pandian", "pdid", true), t("djpandian", "djpdid", true)}},
        {"ArchiveRetailDocTables", {t("djlinshou", "djlsid", true)}},
        {"ArchiveSalesDocTables", {t("djxiaoshou", "djxsid", true)}},
        {"ArchiveRetailReturnDocTables", {t("djlinshoutui", "djltid", true)}},
        {"ArchiveSalesReturnDocTables", {t("djxiaoshoutui", "djstid", true)}},
        {"ArchiveSalesExchangeDocTables",
         {t("djxshuant", "djxhtid", true), t("djxshuans", "djxhsid", true), t("djxshuan", "djxhid", false)}},
        {"ArchiveFinanceDocTables", {t("djkuan", "djkid", true)}},
        {"ArchiveStockTables",
         {t("kucun", "kcid", true), t("ckkucun", "ckkcid", true), t("kucunbj", "bjid", false, true)}},
        {"ArchiveStockMovementTables", {t("spmingxi", "spmxid", true)}},
        {"ArchiveSalesTables", {t("spxs", "xsid", true), t("spxsfangshi", "fsid", false)}},
        {"ArchiveSalesCostTables", {t("spxschengben", "xscbid", true)}},
        {"ArchiveStoreSalesTables", {t("spxsdian", "xsdid", true)}},
        {"ArchiveSalesAnalysisTables", {t("spxsfenxi", "xsfxid", true)}},
        {"ArchiveSalesDetailTables", {t("spxsmingxi", "xsmxid", true)}},
        {"ArchiveFinanceDetailTables", {t("mingxi", "mxid", true)}},
        {"ArchiveSmsTables", {t("dx_moban", "mbid", false), t("dx_qianming", "qmid", false, true)}},
        {"ArchiveMemberTables",
         {t("hy", "hyid", true), t("hylei", "hylid", false), t("hyjifen", "hyjfid", false),
          t("hyshengri", "hysrid", false), t("hyzhekou", "hyzkid", false), t("hyduihuan", "hydhid", false)}},
        {"ArchiveMemberTopUpTables", {t("hyczmx", "czmxid", true)}},
        {"ArchiveMemberPointsTables", {t("hyjifencl", "hyclid", true)}},
    };
    return g;
}

// The progress line for a group, looked up by the group's name. An unknown name gives an empty
// string rather than an error.
QString stepText(const QString& group)
{
    static const QHash<QString, QString> texts = {
        {"ArchiveSystemTables", "正在建立本地数据连接..."},
        {"ArchiveProductTables", "正在建立基本信息数据:商品信息..."},
        {"ArchiveStoreTables", "正在建立基本信息数据:店面(公司)信息..."},
        {"ArchivePartnerTables", "正在建立基本信息数据:客户(往来单位)信息..."},
        {"ArchiveEmployeeTables", "正在建立基本信息数据:员工信息..."},
        {"ArchiveWarehouseTables", "正在建立基本信息数据:仓库信息..."},
        {"ArchiveAccountTables", "正在建立基本信息数据:财务科目信息..."},
        {"ArchiveOpeningStockTables", "正在建立基本信息数据:期初库存信息..."},
        {"ArchiveOpeningPartnerTables", "正在建立基本信息数据:期初应收应付..."},
        {"ArchiveOpeningAccountTables", "正在建立基本信息数据:期初收入与支出信息..."},
        {"ArchiveJournalTables", "正在建立账目数据:单据流水信息..."},
        {"ArchiveDraftTables", "正在建立账目数据:草稿单据信息..."},
        {"ArchiveTemplateTables", "正在建立账目数据:单据模板信息..."},
        {"ArchiveOrderTables", "正在建立账目数据:订单数据信息..."},
        {"ArchivePurchaseDocTables", "正在建立账目数据:进退货单据信息..."},
        {"ArchiveTransferDocTables", "正在建立账目数据:调拨单据信息..."},
        {"ArchiveLossOverflowDocTables", "正在建立账目数据:报损报溢单据信息..."},
        {"ArchiveStocktakingDocTables", "正在建立账目数据:盘点单据信息..."},
        {"ArchiveRetailDocTables", "正在建立账目数据:零售单据信息..."},
        {"ArchiveSalesDocTables", "正在建立账目数据:销售单据信息..."},
        {"ArchiveRetailReturnDocTables", "正在建立账目数据:零售退货单据信息..."},
        {"ArchiveSalesReturnDocTables", "正在建立账目数据:销售退货单据信息..."},
        {"ArchiveSalesExchangeDocTables", "正在建立账目数据:销售换货单据信息..."},
        {"ArchiveFinanceDocTables", "正在建立账目数据:财务单据信息..."},
        {"ArchiveStockTables", "正在建立报表数据:库存报表信息..."},
        {"ArchiveStockMovementTables", "正在建立报表数据:商品明细信息..."},
        {"ArchiveSalesTables", "正在建立报表数据:商品销售信息..."},
        {"ArchiveSalesCostTables", "正在建立报表数据:商品销售利润核算信息..."},
        {"ArchiveStoreSalesTables", "正在建立报表数据:门店销售信息..."},
        {"ArchiveSalesAnalysisTables", "正在建立报表数据:商品销售分析信息..."},
        {"ArchiveSalesDetailTables", "正在建立报表数据:商品销售明细信息..."},
        {"ArchiveFinanceDetailTables", "正在建立报表数据:财务明细信息..."},
        {"ArchiveSmsTables", "正在建立短信模板信息..."},
        {"ArchiveMemberTables", "正在建立会员信息..."},
        {"ArchiveMemberTopUpTables", "正在建立会员充值消费明细..."},
        {"ArchiveMemberPointsTables", "正在建立会员积分处理信息..."},
    };
    return texts.value(group);
}

// Errors of the later steps are gathered in err and handed to the caller only on failure. When the
// target exists already, the function returns before touching any file.
bool ArchiveCopier::copy(const QString& targetPath, const Progress& progress, QString* error, const LastStep& last)
{
    m_rows.clear();
    m_unreachable = false;
    QString err;
    if (QFile::exists(targetPath)) {
        *error = QStringLiteral("扎帐数据文件已存在: ") + targetPath;
        return false;
    }
    const QString part = targetPath + QStringLiteral(".part");
    QFile::remove(part);  // left over from an interrupted run
    const QString target = targetName();
    bool ok = Database::openSqliteFile(target, part, &err);
    // True only when the part file could not be opened. An existing target, a failed copy or a
    // stopped one leaves it false, so the caller can tell these cases apart.
    m_unreachable = !ok;
    if (ok) {
        // The part file is thrown away on any failure, so it needs no
        // rollback journal; the one commit at the end is synced.
        QSqlQuery(Database::connection(target)).exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        // The order matters: the indexes can be set aside only once the schema exists, and
        // copyGroups() builds them again from the list that setIndexesAside() fills. The first
        // failure skips the rest.
        ok = schema::createArchive(target, &err) && setIndexesAside(target, &err)
             && copyGroups(target, progress, last, &err);
    }
    // Closed before the rename and the removal, since Windows does not rename or delete a file
    // that is still open.
    Database::close(target);
    // QFile::rename does not overwrite, so a target that has appeared during the copy makes this
    // fail and is kept.
    if (ok && !QFile::rename(part, targetPath)) {
        err = QStringLiteral("无法建立扎帐数据文件: ") + targetPath;
        ok = false;
    }
    if (!ok) {
        QFile::remove(part);
        // The counts describe a finished archive only; after a failure none are left.
        m_rows.clear();
        *error = err;
    }
    return ok;
}

// Fills the archive within one transaction on the target, which also spares SQLite a commit for
// each row. Every early return after the transaction has begun rolls the target back first.
bool ArchiveCopier::copyGroups(const QString& target, const Progress& progress, const LastStep& last, QString* error)
{
    QSqlDatabase db = Database::connection(target);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // The source is read in one unit: on PostgreSQL one snapshot for all
    // tables, so the archive shows one moment of the account.
    const bool joined = UnitOfWork::inUnit(m_source.connectionName());
    // Opened before the first count, so that the totals and the rows are read in the same unit.
    UnitOfWork unit(m_source);
    if (!unit.isActive()) {
        *error = unit.error();
        db.rollback();
        return false;
    }
    // PostgreSQL accepts an isolation level only before the transaction's first query, so this
    // comes ahead of the counts and is left out when the caller's unit is already running. READ
    // ONLY would also forbid that caller its own writes.
    if (!joined && m_source.engine() == Engine::PostgreSQL)
        QSqlQuery(Database::connection(m_source.connectionName()))
            .exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));

    // Qualified because the member function of the same name would hide the free one.
    for (const CopyGroup& g : archive::copyGroups()) {
        // Both run across the whole group. With 3 rows in dingdan and 5 in djdingdan the total is
        // 8; the first table reports 1 to 3 and the second goes on with 4 to 8.
        qint64 total = 0, done = 0;
        for (const CopyTable& ct : g.tables) {
            if (!ct.counted)
                continue;
            const QVariant n = m_source.Scalar(
                Sql(QStringLiteral("SELECT count(*) FROM dian.%1 WHERE userid=:userid").arg(ct.table)));
            // count(*) gives a row even for an empty table, so an invalid value means that the
            // query failed.
            if (!n.isValid()) {
                *error = m_source.lastError();
                db.rollback();
                return false;
            }
            total += n.toLongLong();
        }
        // Called once for every group, also for one without counted tables, where the total is 0.
        // This gives the user a chance to stop between groups too.
        if (progress && !progress(g.name, 0, total)) {
            *error = QStringLiteral("扎帐已中止");
            db.rollback();
            return false;
        }
        for (const CopyTable& ct : g.tables) {
            // The shared row is added only after danwei itself was copied without an error.
            if (!copyTable(target, ct, g.name, &done, total, progress, error)
                || (ct.table == QLatin1String("danwei") && !addSharedPartnerRow(target, error))) {
                db.rollback();
                return false;
            }
        }
    }
    // The caller's closing step sees the copied rows and writes within the same transaction, so
    // its changes are committed or dropped together with them. It runs before the indexes are
    // rebuilt.
    if (last && !last(target, error)) {
        db.rollback();
        return false;
    }
    // The indexes are built once over the copied rows: faster than keeping
    // them up to date row by row.
    for (const QString& sql : std::as_const(m_indexes)) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            *error = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    // Ends the read; a unit the copy joined goes on (leaving it uncommitted
    // would doom the caller's unit).
    unit.commit();
    return true;
}

// Streams one table from the source into the archive. The column list comes from the schema
// definition and serves both statements, so position i means the same column in the select, the
// insert and kinds.
bool ArchiveCopier::copyTable(const QString& target, const CopyTable& ct, const QString& group, qint64* done,
                              qint64 total, const Progress& progress, QString* error)
{
    const schema::Table* def = schema::findStoreTable(ct.table);
    if (!def) {
        *error = QStringLiteral("未知的表: ") + ct.table;
        return false;
    }
    QStringList cols;
    QList<schema::Kind> kinds;
    for (const schema::Column& c : def->columns) {
        if (ct.skip.contains(c.name))
            continue;
        cols << c.name;
        kinds << c.kind;
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(Database::connection(target));
    // Prepared once and run again for each row. For columns a, b and c the text ends in "(a,b,c)
    // VALUES (?,?,?)".
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(ct.table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
        *error = insert.lastError().text();
        return false;
    }
    // The connection binds :userid itself and refuses a statement without it. With firstRowOnly
    // the sort decides which row is kept: the one with the lowest key.
    Sql select(QStringLiteral("SELECT %1 FROM dian.%2 WHERE userid=:userid ORDER BY %3%4")
                   .arg(cols.join(QLatin1Char(',')), ct.table, ct.orderKey,
                        ct.firstRowOnly ? QStringLiteral(" LIMIT 1") : QString()));
    // Creates the entry even when the table has no rows, so an empty table is listed with 0. The
    // reference must not outlive another insertion into m_rows; none happens while the rows are
    // streamed.
    qint64& rows = m_rows[ct.table];
    bool stopped = false;
    const bool read = m_source.ForEach(select, [&](const QSqlRecord& r) {
        for (int i = 0; i < cols.size(); ++i)
            insert.bindValue(i, archived(r.value(i), kinds.at(i)));
        if (!insert.exec()) {
            *error = QStringLiteral("%1: %2").arg(ct.table, insert.lastError().text());
            // Returning false only ends the stream; this flag records that it ended because of an
            // error or the user.
            stopped = true;
            return false;
        }
        ++rows;
        if (ct.counted && progress && !progress(group, ++*done, total)) {
            *error = QStringLiteral("扎帐已中止");
            stopped = true;
            return false;
        }
        return true;
    });
    // Tested before read, so that the message already set is not replaced by the connection's last
    // error.
    if (stopped)
        return false;
    if (!read) {
        *error = m_source.lastError();
        return false;
    }
    return true;
}

// Drops the archive's indexes and keeps their CREATE statements in m_indexes for copyGroups() to
// run after the rows are in. Indexes that SQLite makes itself for PRIMARY KEY or UNIQUE
// constraints have a null sql and cannot be dropped; the filter leaves them in place, and they go
// on checking each insert.
bool ArchiveCopier::setIndexesAside(const QString& target, QString* error)
{
    m_indexes.clear();
    QSqlDatabase db = Database::connection(target);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"))) {
        *error = q.lastError().text();
        return false;
    }
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        m_indexes << q.value(1).toString();
    }
    // The names are read to the end and the query is finished first, because SQLite refuses to
    // drop an index while a select is still open on the connection.
    q.finish();
    for (const QString& n : std::as_const(names)) {
        QSqlQuery drop(db);
        if (!drop.exec(QStringLiteral("DROP INDEX \"%1\"").arg(n))) {
            *error = drop.lastError().text();
            return false;
        }
    }
    return true;
}

bool ArchiveCopier::addSharedPartnerRow(const QString& target, QString* error)
{
    // Documents without a partner carry dwid 0; the archive's own row 0 "-"
    // lets its joins find a partner, as the shared row does on the server.
    QSqlQuery q(Database::connection(target));
    q.prepare(QStringLiteral("INSERT INTO danwei (dwid, userid, danwei, lei, pinyin, dizhi, tel, fax, youbian, youjian, "
                             "lianxiren, kaihu, zhanghao, shuihao, yshou, yfu, yshoud, yfud, beizhu) "
                             "VALUES (0, 0, '-', '', '', '', '', '', '', '', '', '', '', '', 0, 0, 0, 0, '')"));
    if (!q.exec()) {
        *error = QStringLiteral("danwei: ") + q.lastError().text();
        return false;
    }
    // The added row counts as well: 12 partners copied from the source give 13 here, which matches
    // the archive's table but not the source's count.
    ++m_rows[QStringLiteral("danwei")];
    return true;
}
}
