// The account, SMS and cloud catalogs, and the local files made from the
// store tables: the settings templates, the print styles and the archive.
#include "data/schema/TableDef.h"

#include <QHash>

namespace schema {

QList<Table> storeMasterTables();
QList<Table> storeDocumentTables();

namespace {
using L = QStringList;

// A store table as a local SQLite table: no catalog and, for templates, no
// account column (indexes lose it too; an index left empty is dropped).
Table localCopy(const Table& src, bool dropAccount)
{
    Table t = src;
    t.catalog.clear();
    t.textSearch.clear();  // the search indexes serve the central lists only
    t.pieceSearch.clear();
    if (!dropAccount)
        return t;
    t.account.clear();
    t.columns.removeIf([](const Column& c) { return c.kind == Kind::Account; });
    QList<Index> kept;
    for (Index i : src.indexes) {
        i.columns.removeAll(QStringLiteral("userid"));
        if (!i.columns.isEmpty())
            kept << i;
    }
    t.indexes = kept;
    return t;
}

Table local(const QString& name, QList<Column> cols, QList<Index> indexes = {})
{
    Table t;
    t.name = name;
    t.columns = std::move(cols);
    t.key = t.columns.first().name;
    t.indexes = std::move(indexes);
    return t;
}
}

const QList<Table>& storeTables()
{
    static const QList<Table> all = storeMasterTables() + storeDocumentTables();
    return all;
}

const Table* findStoreTable(const QString& name)
{
    // Asked for every column of every row a posting writes: by a hash.
    static const QHash<QString, const Table*> byName = [] {
        QHash<QString, const Table*> h;
        for (const Table& t : storeTables())
            if (!h.contains(t.name))
                h.insert(t.name, &t);
        return h;
    }();
    return byName.value(name, nullptr);
}

int storeTextWidth(const QString& table, const QString& column)
{
    const QString name = table.startsWith(QLatin1String("dian.")) ? table.mid(5) : table;
    const Table* t = findStoreTable(name);
    const Column* c = t ? t->column(column) : nullptr;
    return c ? textWidth(*c) : 0;
}

const QList<Table>& accountTables()
{
    static const QList<Table> all = [] {
        QList<Table> t;
        const QString y = QStringLiteral("yonghu");
        // Account name and phone are unique across accounts (an empty phone is
        // not a phone).
        t << table(y, QStringLiteral("yonghu"),
                     {key("yhid"), txt("yonghu", 50), txt("mima", 200), txt("ming", 100), txt("dianhua", 20),
                      txt("dizhi", 200), txt("qq", 20), txt("youjian", 100), integer("shenhe"), integer("dxzt"),
                      integer("dxgl")},
                     {}, {uniq(L{"yonghu"}), uniq(L{"dianhua"}, QStringLiteral("dianhua <> ''"))});
        t << table(y, QStringLiteral("shibie"), {key("shibieid"), acct("yhid"), integer("lid"), txt("shibie", 100)},
                     QStringLiteral("yhid"), {uniq(L{"yhid", "lid", "shibie"}), idx(L{"shibie", "lid"})});
        t << table(y, QStringLiteral("yhzk"), {key("zkid"), acct("yhid"), integer("lid"), integer("bangding")},
                     QStringLiteral("yhid"), {uniq(L{"yhid", "lid"})});
        t << table(y, QStringLiteral("rizhi"),
                     {key("rzid"), acct("yhid"), integer("lid"), id("ygid"), dt("shijian"), txt("neirong", 50),
                      txt("wenjian", 100)},
                     QStringLiteral("yhid"),
                     {idx(L{"yhid", "shijian"}), idx(L{"yhid", "ygid", "shijian"}), idx(L{"yhid", "neirong", "shijian"})});
        // Shared by all accounts: keyed by their natural columns.
        Table page = table(y, QStringLiteral("page_record"), {integer("lid"), txt("ming", 50), integer("jilu")}, {});
        page.key.clear();
        page.primaryKey = L{"lid", "ming"};
        t << page;
        Table up = table(y, QStringLiteral("shengji"),
                           {txt("ming", 100), integer("banben"), integer("qiangzhi"), memo("beizhu")}, {});
        up.key.clear();
        up.primaryKey = L{"ming"};
        t << up;
        return t;
    }();
    return all;
}

const QList<Table>& smsTables()
{
    static const QList<Table> all = [] {
        QList<Table> t;
        const QString d = QStringLiteral("duanxin");
        const QString a = QStringLiteral("yhid");
        t << table(d, QStringLiteral("fslb"),
                     {key("fslbid"), acct("yhid"), txt("hao", 20), memo("neirong"), integer("shenhe")}, a,
                     {idx(L{"yhid", "fslbid"})});
        t << table(d, QStringLiteral("cangku"), {key("ckid"), acct("yhid"), integer("shu")}, a, {uniq(L{"yhid"})});
        t << table(d, QStringLiteral("mingxi"), {key("mxid"), acct("yhid"), txt("lei", 20), integer("shu")}, a,
                     {idx(L{"yhid", "mxid"})});
        t << table(d, QStringLiteral("mingan"), {key("mgid"), txt("zi", 100)}, {});
        return t;
    }();
    return all;
}

const QList<Table>& cloudTables()
{
    // Written by the cloud service: a row exists as soon as a phone opens the
    // scanned address, before the account is known, so `userid` is a plain
    // column here. `smid` and `shijian` are ours (key, and age for clean-up).
    static const QList<Table> all = {
        table(QStringLiteral("zdq"), QStringLiteral("wx_smlog"),
                {key("smid"), id("userid"), txt("fujiama", 100), txt("dianhua", 20), integer("torf"), dt("shijian")},
                {}, {idx(L{"fujiama"}), idx(L{"userid"})}),
    };
    return all;
}

QList<Table> centralTables() { return storeTables() + accountTables() + smsTables() + cloudTables(); }

QList<Table> qtsysTables()
{
    QList<Table> t;
    for (const char* n : {"shezhi", "xiaopiao", "qxlei", "kemu", "jldanwei", "dx_moban", "spxsfangshi"})
        t << localCopy(*findStoreTable(QString::fromLatin1(n)), true);
    return t;
}

QList<Table> printTables()
{
    return {local(QStringLiteral("biao"),
                  {key("id"), txt("mulu", 100), txt("yangshi", 100), txt("biao", 200), integer("moren")},
                  {idx(L{"mulu", "moren"})})};
}

QList<Table> archiveTables()
{
    // Every store table the closing copies, under its own name and columns,
    // and the four closing tables. Keys are the copied keys; NULL stays NULL.
    // The summaries are made from the movements, bookings and sales lines, not kept.
    static const QStringList notCopied{QStringLiteral("djlinshoujc"), QStringLiteral("xt_pan"),
                                       QStringLiteral("zhazhanglist"), QStringLiteral("spmingxiyue"),
                                       QStringLiteral("mingxiyue"), QStringLiteral("mingxiri"), QStringLiteral("dwxiaoshou"),
                                       QStringLiteral("jianfanwei")};
    QList<Table> t;
    for (const Table& s : storeTables())
        if (!notCopied.contains(s.name))
            t << localCopy(s, false);
    auto closing = [](const QString& name, QList<Column> cols) {
        Table c = local(name, std::move(cols));
        c.account = QStringLiteral("userid");
        return c;
    };
    t << closing(QStringLiteral("qmkucun"),
                 {key("qmkcid"), acct(), id("spid"), qty("kucun"), price("jia"), amt("zonge")});
    t << closing(QStringLiteral("qmckkucun"),
                 {key("qmckid"), acct(), id("spid"), id("ckid"), qty("kucun"), price("jia"), amt("zonge")});
    t << closing(QStringLiteral("qmdanwei"),
                 {key("qmysfid"), acct(), id("dwid"), amt("yshou"), amt("yfu"), amt("yshoud"), amt("yfud")});
    t << closing(QStringLiteral("qmkemu"), {key("qmkmid"), acct(), id("kmid"), amt("jine")});
    return t;
}
}
