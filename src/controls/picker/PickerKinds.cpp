/*
 * Describes the lists a picker window can show and builds the paged queries that fill them.
 * kindOf() derives most of a kind from its table, key, grid and searches; the function of each
 * kind then overrides what joins or special columns require. The finished kinds are built once, on
 * first use, and looked up by their caption. Each query starts in base(), which copies the kind's
 * SQL parts and joins the stock for products; the public functions then add the order,
 * restrictions and search. A query takes at most one search, because its text search slot and its
 * parameter names are used once.
 */
#include "controls/picker/PickerKinds.h"

#include "data/AdoConn.h"
#include "data/Database.h"

#include <QSqlRecord>

namespace picker {
namespace {
using L = QStringList;

// The two flags are equals and partnerKind, in this order. The partner kind search sets both and
// is therefore written out by hand.
Search contains(const QString& caption, const L& fields) { return {caption, fields, false, false}; }
Search equal(const QString& caption, const L& fields) { return {caption, fields, true, false}; }

// What every kind states: its caption, the table it lists (alias "a") with
// its key, its own restriction besides the account, its grid and searches.
// The select list is the key and the grid's fields, and every searched field
// is the column of that name, which the table's text index may search; kinds
// that read joined tables set their own.
KindDef kindOf(const QString& kind, const QString& table, const QString& key, const QString& restriction,
               const QList<Column>& grid, const QList<Search>& searches, const L& presetFields = {})
{
    KindDef k;
    k.kind = kind;
    k.key = key;
    k.keyExpr = QStringLiteral("a.") + key;
    // Kinds with joins append them to from alone. ownFrom keeps the bare table, which base() uses
    // to count and to find the keys of a page.
    k.from = k.ownFrom = QStringLiteral("dian.") + table + QStringLiteral(" a");
    // Always ends in the account condition and so is never empty, which lets later code append "
    // AND ..." without a test. For users it reads "a.yonghu=1 AND a.userid=:userid". A restriction
    // containing OR would need its own brackets, as AND binds more tightly.
    k.where = (restriction.isEmpty() ? QString() : restriction + QStringLiteral(" AND ")) + QStringLiteral("a.userid=:userid");
    k.firstOrder = k.searchOrder = k.keyExpr;
    k.grid = grid;
    // The key comes first, then the grid's fields in order; for warehouses "a.ckid, a.cangku,
    // a.tel, a.dizhi". Grid columns with an empty field, like the tick column of products, have
    // nothing to select and are skipped.
    L select{k.keyExpr};
    for (const Column& c : grid)
        if (!c.field.isEmpty())
            select << QStringLiteral("a.") + c.field;
    k.columns = select.join(QStringLiteral(", "));
    k.searches = searches;
    k.presetFields = presetFields;
    // The preset fields win; without them the first search decides. Partners thus search danwei
    // and pinyin by default, warehouses cangku, the first entry of their searches.
    k.defaultFields = presetFields.isEmpty() && !searches.isEmpty() ? searches.first().fields : presetFields;
    L fields = presetFields;
    for (const Search& s : searches)
        fields += s.fields;
    // Preset and search fields overlap, as danwei and pinyin do for partners, and the map needs
    // each name once.
    fields.removeDuplicates();
    // Must run while from still names the single table: joins that a kind appends afterwards are
    // not part of the table handed to the text search.
    k.map = find::ColumnMap::same(fields, QStringLiteral("a")).searchIn(k.from);
    return k;
}

KindDef warehouse()
{
    KindDef k = kindOf(QStringLiteral("选择仓库"), QStringLiteral("cangku"), QStringLiteral("ckid"), {},
                       {{QStringLiteral("仓库名称"), "cangku", 1800}, {QStringLiteral("电话"), "tel", 1200},
                        {QStringLiteral("地址"), "dizhi", 1800}},
                       {contains(QStringLiteral("仓库名称"), {"cangku"}), contains(QStringLiteral("电话"), {"tel"}),
                        contains(QStringLiteral("地址"), {"dizhi"})});
    k.add = Record::Warehouse;
    k.afterAdd = AfterAdd::Ascending;
    k.addRight = QStringLiteral("仓库信息");
    return k;
}

// The flag changes captions and the record to add, not the restriction: both variants list the
// same table. firstList() narrows them by lei and recognises them by these exact captions, so a
// renamed caption must be changed there too.
KindDef partner(bool customer)
{
    // Row 0 stands for "no partner" and is never listed.
    KindDef k = kindOf(customer ? QStringLiteral("选择客户") : QStringLiteral("选择单位"), QStringLiteral("danwei"),
                       QStringLiteral("dwid"), QStringLiteral("a.dwid<>0"),
                       {{QStringLiteral("名称"), "danwei", 1800},  {QStringLiteral("类别"), "lei", 1000, true},
                        {QStringLiteral("地址"), "dizhi", 1800},   {QStringLiteral("电话"), "tel", 1200, true},
                        {QStringLiteral("传真"), "fax", 1200},     {QStringLiteral("邮编"), "youbian", 1200},
                        {QStringLiteral("电邮"), "youjian", 1200}, {QStringLiteral("联系人"), "lianxiren", 1200},
                        {QStringLiteral("开户行"), "kaihu", 1800}, {QStringLiteral("税号"), "shuihao", 1800},
                        {QStringLiteral("备注"), "beizhu", 1000}},
                       {contains(QStringLiteral("单位名称"), {"danwei", "pinyin"}),
                        {QStringLiteral("单位类别"), {"lei"}, true, true},
                        contains(QStringLiteral("单位地址"), {"dizhi"}),
                        contains(QStringLiteral("联系电话"), {"tel"}),
                        contains(QStringLiteral("传真"), {"fax"}),
                        contains(QStringLiteral("邮政编码"), {"youbian"}),
                        contains(QStringLiteral("电子邮件"), {"youjian"}),
                        contains(QStringLiteral("联系人"), {"lianxiren"}),
                        contains(QStringLiteral("开户行"), {"kaihu"}),
                        contains(QStringLiteral("税号"), {"shuihao"})},
                       {"danwei", "pinyin"});
    k.centredHeaders = true;
    k.add = customer ? Record::Customer : Record::Partner;
    k.addRight = customer ? QStringLiteral("客户信息") : QStringLiteral("单位信息");
    return k;
}

// usersOnly keeps rows with yonghu=1 and leaves out the add button's settings, so add keeps its
// default. The other callers differ in their caption alone. The number search also looks in
// pinyin, while position and phone must match exactly.
KindDef employee(const QString& kindText, bool usersOnly)
{
    KindDef k = kindOf(kindText, QStringLiteral("yuangong"), QStringLiteral("ygid"),
                       usersOnly ? QStringLiteral("a.yonghu=1") : QString(),
                       {{QStringLiteral("编号"), "bianhao", 1200}, {QStringLiteral("姓名"), "ming", 1000},
                        {QStringLiteral("职务"), "zhiwu", 1200},   {QStringLiteral("电话"), "tel", 1200},
                        {QStringLiteral("地址"), "dizhi", 1500}},
                       {contains(QStringLiteral("编号"), {"bianhao", "pinyin"}), contains(QStringLiteral("姓名"), {"ming"}),
                        equal(QStringLiteral("职务"), {"zhiwu"}), equal(QStringLiteral("电话"), {"tel"}),
                        contains(QStringLiteral("地址"), {"dizhi"})});
    if (!usersOnly) {
        k.add = Record::Employee;
        k.addRight = QStringLiteral("员工信息");
    }
    return k;
}

KindDef product()
{
    // quan and kucun are not columns of this table. The select list kindOf() derives from the grid
    // would name them under alias a, so it is replaced below.
    KindDef k = kindOf(QStringLiteral("选择商品"), QStringLiteral("shangpin"), QStringLiteral("spid"), {},
                       {{QStringLiteral("选中"), QString(), 500, true},
                        {QStringLiteral("商品名称"), "spming", 1800},
                        {QStringLiteral("商品编码"), "bianma", 1500, false, 0, true},
                        {QStringLiteral("货号"), "huohao", 1200, false, 1},
                        {QStringLiteral("类别"), "quan", 1600},
                        {QStringLiteral("辅助类别"), "fguige", 1200, false, 2},
                        {QStringLiteral("规格"), "guige", 1200, false, 3},
                        {QStringLiteral("单位"), "danwei", 800, true},
                        {QStringLiteral("产地"), "chandi", 1000},
                        {QStringLiteral("库存"), "kucun", 800, true}},
                       {contains(QStringLiteral("商品名称"), {"spming", "pinyin"}),
                        contains(QStringLiteral("商品编码"), {"bianma"}),
                        contains(QStringLiteral("货号"), {"huohao"}),
                        contains(QStringLiteral("规格"), {"guige"}),
                        contains(QStringLiteral("类别"), {"quan"}),
                        equal(QStringLiteral("辅助类别"), {"fguige"}),
                        contains(QStringLiteral("产地"), {"chandi"})},
                       {"spming", "pinyin", "bianma", "huohao", "guige"});
    // Follows the order of the grid behind the key. A product without a stock row would give null,
    // which coalesce turns into 0, and the alias restores the field name the grid asks for.
    k.columns = QStringLiteral("a.spid, a.spming, a.bianma, a.huohao, b.quan, a.fguige, a.guige, a.danwei, a.chandi, "
                               "coalesce(k.kucun, 0) AS kucun");
    // Products without a category row or without stock yet are listed all the same.
    k.from += QStringLiteral(" LEFT JOIN dian.lei b ON b.userid=a.userid AND b.leiid=a.leiid");
    // The order of work is split: b is joined here, k in base(), where the warehouse is known. A
    // query built from k.from without base() would not resolve k.kucun.
    k.joined = QStringList{QStringLiteral("b"), QStringLiteral("k")};  // the stock joins in base()
    // Affects the first list alone. searchOrder keeps the ascending key from kindOf(), so search
    // results run from the oldest product on.
    k.firstOrder = QStringLiteral("a.spid DESC");  // newest first
    // The category path belongs to the joined category table; kindOf() had mapped it to a.quan.
    k.map.set("quan", "b.quan");
    k.centredHeaders = true;
    k.multi = k.ticks = true;
    k.add = Record::Product;
    k.addRight = QStringLiteral("商品信息");
    return k;
}

// Income and expense accounts share one table and are told apart by lei. side supplies the
// matching word for the captions, so the picker's name becomes 选择收入科目 or 选择支出科目.
KindDef account(bool income)
{
    const QString side = income ? QStringLiteral("收入") : QStringLiteral("支出");
    KindDef k = kindOf(QStringLiteral("选择") + side + QStringLiteral("科目"), QStringLiteral("kemu"),
                       QStringLiteral("kmid"), income ? QStringLiteral("a.lei='收入'") : QStringLiteral("a.lei='支出'"),
                       {{side + QStringLiteral("科目属性"), "shuxing", 1200, true},
                        {side + QStringLiteral("科目编号"), "bianhao", 1200, true},
                        {side + QStringLiteral("科目名称"), "kemu", 1800}},
                       {contains(QStringLiteral("科目编号"), {"bianhao"}), contains(QStringLiteral("科目名称"), {"kemu"})});
    k.multi = true;
    k.add = income ? Record::IncomeAccount : Record::ExpenseAccount;
    k.afterAdd = AfterAdd::NewestFirst;
    k.addRight = side + QStringLiteral("科目");
    return k;
}

// The default search covers four fields, among them pinyin, which has neither a grid column nor a
// search of its own. The holder search looks in ming alone.
KindDef member()
{
    KindDef k = kindOf(QStringLiteral("选择会员"), QStringLiteral("hy"), QStringLiteral("hyid"), {},
                       {{QStringLiteral("会员编号"), "bianhao", 1000},  {QStringLiteral("会员类别"), "lei", 1500},
                        {QStringLiteral("持卡人"), "ming", 1200},       {QStringLiteral("联系电话"), "dianhua", 1200},
                        {QStringLiteral("地址"), "dizhi", 1800},        {QStringLiteral("证件号"), "zheng", 1200},
                        {QStringLiteral("消费金额"), "jine", 1000, true}, {QStringLiteral("积分"), "jifen", 1000, true},
                        {QStringLiteral("作废"), "zuofei", 500, true},  {QStringLiteral("备注"), "beizhu", 1500}},
                       {contains(QStringLiteral("会员编号(卡号)"), {"bianhao"}), contains(QStringLiteral("持卡人"), {"ming"}),
                        contains(QStringLiteral("联系电话"), {"dianhua"})},
                       {"ming", "bianhao", "dianhua", "pinyin"});
    // This edits the generated select list as text and changes every "a.lei" in it. Adding a grid
    // field whose name starts with lei, such as leiid, would redirect that column to b as well.
    k.columns.replace(QStringLiteral("a.lei"), QStringLiteral("b.lei"));  // the member class's name
    // A left join, so members whose class row is missing remain in the list with an empty class
    // name.
    k.from += QStringLiteral(" LEFT JOIN dian.hylei b ON b.userid=a.userid AND b.hylid=a.hylid");
    k.joined = QStringList{QStringLiteral("b")};
    k.centredHeaders = true;
    k.add = Record::Member;
    k.afterAdd = AfterAdd::Ascending;
    k.addRight = QStringLiteral("会员信息");
    return k;
}

KindDef store()
{
    KindDef k = kindOf(QStringLiteral("选择门店"), QStringLiteral("dian"), QStringLiteral("did"), {},
                       {{QStringLiteral("门店名称"), "ming", 1500}, {QStringLiteral("电话"), "tel", 1000},
                        {QStringLiteral("地址"), "dizhi", 1500}},
                       {contains(QStringLiteral("门店名称"), {"ming"}), contains(QStringLiteral("门店地址"), {"dizhi"})});
    k.centredHeaders = true;
    k.add = Record::Store;
    k.afterAdd = AfterAdd::Ascending;
    k.addRight = QStringLiteral("门店信息");
    return k;
}

// Orders store ids; the names of partner, warehouse and handler come from the three joins. Once
// wancheng is no longer 否, an order drops out of every query of this kind, byKey() included.
KindDef order(bool sales)
{
    // Open orders only.
    KindDef k = kindOf(sales ? QStringLiteral("选择销售订单") : QStringLiteral("选择进货订单"), QStringLiteral("dingdan"),
                       QStringLiteral("ddid"),
                       sales ? QStringLiteral("a.lei='销售订单' AND a.wancheng='否'")
                             : QStringLiteral("a.lei='进货订单' AND a.wancheng='否'"),
                       {{QStringLiteral("订单编号"), "bianhao", 1800},
                        {sales ? QStringLiteral("购买单位") : QStringLiteral("供货单位"), "danwei", 1800},
                        {QStringLiteral("仓库"), "cangku", 1500},
                        {QStringLiteral("经手人"), "ming", 1400},
                        {QStringLiteral("金额"), "jine", 1200, !sales}},
                       {contains(QStringLiteral("订单编号"), {"bianhao"}), contains(QStringLiteral("供货单位"), {"danwei"}),
                        contains(QStringLiteral("仓库"), {"cangku"}), contains(QStringLiteral("经手人"), {"jingshou"})});
    // Replaces the derived list, which would look for the names in the order table. It also reads
    // lei, wancheng, beizhu and shijian, which have no grid column.
    k.columns = QStringLiteral("a.ddid, a.lei, a.bianhao, b.danwei, c.cangku, d.ming, a.jine, a.wancheng, a.beizhu, "
                               "a.shijian");
    // Left joins keep an order listed when its partner, warehouse or handler no longer has a row.
    // Each join also compares userid, so a name cannot come from another account.
    k.from += QStringLiteral(" LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                             "LEFT JOIN dian.cangku c ON c.ckid=a.ckid AND c.userid=a.userid "
                             "LEFT JOIN dian.yuangong d ON d.ygid=a.ygid AND d.userid=a.userid");
    k.joined = QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    // The searched names are logical: jingshou stands for d.ming, while the grid shows the same
    // value under ming. The map kindOf() made would point all four at the order table.
    k.map = find::ColumnMap{{"bianhao", "a.bianhao"}, {"danwei", "b.danwei"}, {"cangku", "c.cangku"},
                            {"jingshou", "d.ming"}};
    k.centredHeaders = true;
    return k;
}

// Has no preset fields, so a search text handed over in Options has no effect on its first list;
// defaultSearch() uses ming, from its single search.
KindDef smsTemplate()
{
    KindDef k = kindOf(QStringLiteral("选择模板"), QStringLiteral("dx_moban"), QStringLiteral("mbid"), QStringLiteral("a.xt=0"),
                       {{QStringLiteral("模板名"), "ming", 1200, true}, {QStringLiteral("内容"), "neirong", 4000}},
                       {contains(QStringLiteral("模板名"), {"ming"})});
    k.centredHeaders = true;
    k.serialHeader = QStringLiteral("序号");
    k.add = Record::SmsTemplate;
    k.afterAdd = AfterAdd::NewestFirst;
    return k;
}

// kind() returns the first kind with a given caption, so the captions have to differ, as those of
// the three general employee kinds do.
QList<KindDef> buildKinds()
{
    return {warehouse(),
            partner(false),
            partner(true),
            employee(QStringLiteral("选择经手人"), false),
            employee(QStringLiteral("选择录单人"), false),
            employee(QStringLiteral("选择员工"), false),
            employee(QStringLiteral("选择复制权限的用户"), true),
            product(),
            account(true),
            account(false),
            member(),
            store(),
            order(false),
            order(true),
            smsTemplate()};
}

// Recognises products by their key column, which no other kind uses. The stock join in base()
// depends on it.
bool isProduct(const KindDef& k) { return k.key == QLatin1String("spid"); }

PagedQuery base(const KindDef& k, const Options& o)
{
    PagedQuery q;
    q.columns = k.columns;
    q.from = k.from;
    q.where = k.where;
    q.key = k.keyExpr;
    // A page takes its keys from the kind's own table before joining the
    // names and the stock to those rows alone.
    q.countFrom = k.ownFrom;
    // Names the aliases that the bare table does not provide.
    q.outerAliases = k.joined;
    // Both branches must join a table under alias k, since the product columns read k.kucun in
    // either case.
    if (isProduct(k)) {
        // The stock of the chosen warehouse, or over all warehouses.
        const qint64 ckid = o.ckid.trimmed().toLongLong();
        // toLongLong() gives 0 for empty or non-numeric text, which then means all warehouses. For
        // "3" the test k.ckid=3 stands in the join, not in WHERE, so products without stock in
        // warehouse 3 stay listed with 0.
        if (ckid != 0) {
            q.from += QStringLiteral(" LEFT JOIN dian.ckkucun k ON k.userid=a.userid AND k.spid=a.spid AND k.ckid=:ckid");
            // Bound in this branch alone, because the other join has no :ckid placeholder.
            q.bind(QStringLiteral("ckid"), ckid);
        } else {
            q.from += QStringLiteral(" LEFT JOIN dian.kucun k ON k.userid=a.userid AND k.spid=a.spid");
        }
    }
    return q;
}

// Call this once per query: the search slot is assigned, not extended, and the parameter names
// start again at s0. A second call would replace the first search.
void addContains(PagedQuery& q, const KindDef& k, const QStringList& fields, const QString& text, bool equals)
{
    bool mapped = true;
    for (const QString& f : fields)
        mapped = mapped && k.map.has(f);
    // The text search takes over when it is a contains search and the map knows all the fields.
    // Equality, or a field without a mapping, goes through the general Filter below.
    if (!equals && mapped) {
        // One search, which an index of the kind's table may answer.
        QStringList exprs;
        for (const QString& f : fields)
            exprs << k.map.expression(f);
        // match() asks for a placeholder per value: the first is bound as s0 and returned as
        // ":s0", the next as s1. The names must stay clear of ckid, key and userid, which the same
        // query may use.
        int n = 0;
        q.search = textsearch::match(Database::engine(), exprs, text, k.map.searchFrom(), [&](const QVariant& v) {
            const QString name = QStringLiteral("s%1").arg(n++);
            q.bind(name, v);
            return QLatin1Char(':') + name;
        });
        return;
    }
    // One condition per field with the same text, and a match in one of them is enough. The prefix
    // "s" is the same as above, which is possible because each call takes just one of the two
    // ways.
    QList<find::Condition> any;
    for (const QString& f : fields)
        any << find::Condition{f, equals ? find::Op::Equals : find::Op::Contains, text, {}};
    find::Filter f;
    f.addAny(any);
    find::toSql(f, k.map, QStringLiteral("s")).applyTo(q);
}
}

// The pointer leads into this kind's searches. Null means the caption is unknown here, which the
// free function search() reports through its known flag.
const Search* KindDef::search(const QString& caption) const
{
    for (const Search& s : searches)
        if (s.caption == caption)
            return &s;
    return nullptr;
}

const QList<KindDef>& kinds()
{
    // Const after the first call, so pointers from kind() stay valid for the rest of the run.
    static const QList<KindDef> all = buildKinds();
    return all;
}

const KindDef* kind(const QString& kindText)
{
    for (const KindDef& k : kinds())
        if (k.kind == kindText)
            return &k;
    return nullptr;
}

// What the picker shows on opening. The customer picker is limited to customers whatever the mode;
// the partner picker is limited to 往来单位 while mode is empty and lists both kinds otherwise.
PagedQuery firstList(const KindDef& k, const Options& o)
{
    PagedQuery q = base(k, o);
    q.orderBy = k.firstOrder;
    if (k.kind == QStringLiteral("选择客户"))
        q.where += QStringLiteral(" AND a.lei='客户'");
    else if (k.kind == QStringLiteral("选择单位") && o.mode.isEmpty())
        q.where += QStringLiteral(" AND a.lei='往来单位'");
    // Kinds without preset fields, such as warehouses or stores, ignore the search text handed
    // over and list everything.
    if (!o.search.isEmpty() && !k.presetFields.isEmpty())
        addContains(q, k, k.presetFields, o.search, false);
    return q;
}

PagedQuery defaultSearch(const KindDef& k, const Options& o, const QString& text)
{
    Options plain = o;
    // firstList() would otherwise add the search handed over at opening, and the new text would be
    // a second search on the same query.
    plain.search.clear();
    // Starting from firstList() keeps its order and its limit to one partner kind, which search()
    // does not apply. Empty text leaves the plain first list.
    PagedQuery q = firstList(k, plain);
    if (!text.isEmpty() && !k.defaultFields.isEmpty())
        addContains(q, k, k.defaultFields, text, false);
    return q;
}

// known is written without a test and must point to a bool. For an unknown caption the returned
// query is empty and must not be run, so check known first.
PagedQuery search(const KindDef& k, const Options& o, const QString& criterion, const QString& text,
                  const QString& partnerKind, bool* known)
{
    const Search* s = k.search(criterion);
    *known = s != nullptr;
    if (!s)
        return {};
    // Starts from base(), so the limit of firstList() to one partner kind is absent: a search in
    // the customer picker also finds other partners. o.search plays no part either.
    PagedQuery q = base(k, o);
    q.orderBy = k.searchOrder;
    // The partner kind search takes its value from the separate partnerKind argument and ignores
    // the typed text.
    addContains(q, k, s->fields, s->partnerKind ? partnerKind : text, s->equals);
    return q;
}

// The kind's own restriction still applies, so a key that exists but falls outside it, such as a
// completed order, gives no row.
PagedQuery byKey(const KindDef& k, const Options& o, qint64 key)
{
    PagedQuery q = base(k, o);
    q.orderBy = k.keyExpr;
    q.where += QStringLiteral(" AND ") + k.keyExpr + QStringLiteral("=:key");
    q.bind(QStringLiteral("key"), key);
    return q;
}

PagedQuery afterAdd(const KindDef& k, const Options& o, qint64 key)
{
    Options overall = o;
    // Zero makes base() join the stock over all warehouses, so a product just added is shown with
    // its total and not that of the warehouse chosen before. Kinds other than products do not read
    // it.
    overall.ckid = QStringLiteral("0");
    if (k.afterAdd == AfterAdd::Alone)
        return byKey(k, overall, key);
    // The whole list without the search that was active or handed over.
    PagedQuery q = base(k, overall);
    // NewestFirst turns the order round so that the highest key leads; otherwise the list runs by
    // ascending key. firstOrder is not used here.
    q.orderBy = k.afterAdd == AfterAdd::NewestFirst ? k.keyExpr + QStringLiteral(" DESC") : k.keyExpr;
    return q;
}

// Values come in the order of sid, without names, so their position is all that tells them apart.
// If the query fails, the rows read until then are returned, and no error is passed on.
QStringList productColumnSwitches(CAdoConn& conn)
{
    QStringList out;
    conn.ForEach(Sql("SELECT canshu FROM dian.shezhi WHERE lei='shangpin' AND userid=:userid ORDER BY sid"),
                 [&](const QSqlRecord& r) {
                     out << r.value(0).toString();
                     return true;
                 });
    return out;
}
}
