/*
 * Holds the find dialog's query kinds as a table in memory and turns one choice from the dialog
 * into a Filter. Small factory functions put together criteria, buildKinds() gathers them into
 * kinds, and kinds() keeps the single list that is built on first use. The captions serve both as
 * the text shown and as the lookup keys: buildFilter() finds the kind by its name, then the
 * criterion by its caption, and from the criterion's flags decides which operator and value go
 * into the conditions. advancedFilter() works beside it from the kind's advanced flag and does not
 * look at criteria. The remaining functions read the value lists and the local store's name from
 * the database.
 */
#include "controls/find/FindKinds.h"

#include "app/MirlApp.h"
#include "data/AdoConn.h"

#include <QSqlRecord>
#include <algorithm>

namespace find {
namespace {
using L = QStringList;

// Leaves input at its default, typed text. When several fields are given, one match among them is
// enough, so a name criterion with {"spming", "pinyin"} finds a product by its name or by its
// pinyin column.
CriterionDef text(const QString& caption, const L& fields, Op op = Op::Contains)
{
    CriterionDef c;
    c.caption = caption;
    c.fields = fields;
    c.op = op;
    return c;
}
// Text over quan that can work in two ways: typed text stays a Contains search, while a path taken
// from the category picker becomes InCategory in buildFilter(). The categoryButton flag is what
// permits that switch.
CriterionDef category(const QString& caption)
{
    CriterionDef c = text(caption, {QStringLiteral("quan")});
    c.categoryButton = true;
    return c;
}
// A picked value is compared for equality, so the entries of the source must be spelled exactly as
// the field stores them.
CriterionDef list(const QString& caption, const QString& field, ListSource src, Preselect pre = Preselect::Nothing)
{
    CriterionDef c;
    c.caption = caption;
    c.input = Input::List;
    c.op = Op::Equals;
    c.fields = {field};
    c.list = src;
    c.preselect = pre;
    return c;
}
// ListSource::Fixed has no query behind it: valueList() returns nothing for it, and the entries
// come from c.fixed. Unlike list(), the default here is to preselect the first entry.
CriterionDef fixed(const QString& caption, const QString& field, const L& entries, Preselect pre = Preselect::First)
{
    CriterionDef c = list(caption, field, ListSource::Fixed, pre);
    c.fixed = entries;
    return c;
}
// A criterion without a value. buildFilter() adds the stored condition as it is and ignores
// whatever text or list value the input carries.
CriterionDef none(const QString& caption, const Condition& cond)
{
    CriterionDef c;
    c.caption = caption;
    c.input = Input::None;
    c.constant = {cond};
    return c;
}
// Works on a copy, so a shared constant such as kReceivable stays offered in the kinds that use it
// directly. criterion() does not test the flag, which is why the caption is still recognised.
CriterionDef understoodOnly(CriterionDef c)
{
    c.offered = false;
    return c;
}
// Compares two fields of the same row, so the value part stays empty. With yshou 100 and yshoud
// 60, yshoud < yshou holds and the row is listed; at 100 against 100 it is not.
Condition less(const QString& field, const QString& other) { return {field, Op::LessThanField, {}, other}; }
Condition equals(const QString& field, const QVariant& v) { return {field, Op::Equals, v, {}}; }

// These constants are set up at program start and copied by buildKinds(). A static initialiser
// elsewhere must therefore not call kinds(), since it could run before they exist.
const L kPartnerKinds{QStringLiteral("往来单位"), QStringLiteral("客户")};
const CriterionDef kReceivable = none(QStringLiteral("显示应收款未完全到账"), less("yshoud", "yshou"));
const CriterionDef kPayable = none(QStringLiteral("显示应付款未完全到账"), less("yfud", "yfu"));

// The two flags go by position: a lone true switches on the advanced query, "false, true" the time
// box. The journal flag has no parameter and is set on the finished kind instead.
KindDef make(const QString& kind, QList<CriterionDef> criteria, bool advanced = false, bool timeBox = false)
{
    KindDef k;
    k.kind = kind;
    k.criteria = std::move(criteria);
    k.advanced = advanced;
    k.timeBox = timeBox;
    return k;
}

// Name, code, specification, item number and origin of the stock-like lists.
QList<CriterionDef> productFive()
{
    return {text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
            text(QStringLiteral("按照商品编码查找"), {"bianma"}),
            text(QStringLiteral("按照规格查找"), {"guige"}),
            text(QStringLiteral("按照货号查找"), {"huohao"}),
            text(QStringLiteral("按照产地查找"), {"chandi"})};
}

// The balance criterion comes last, and the caller appends the opposite balance behind it as
// understood but not offered.
QList<CriterionDef> partnerCriteria(const CriterionDef& owing)
{
    return {text(QStringLiteral("按照名称查找"), {"danwei", "pinyin"}),
            text(QStringLiteral("按照地址查找"), {"dizhi"}),
            text(QStringLiteral("按照电话查找"), {"tel"}),
            text(QStringLiteral("按照联系人查找"), {"lianxiren"}),
            text(QStringLiteral("按照开户行查找"), {"kaihu"}),
            text(QStringLiteral("按照税号查找"), {"shuihao"}),
            owing};
}

// Drafts and templates differ in their first criterion alone: drafts are found by bianhao,
// templates by ming.
QList<CriterionDef> draftCriteria(const CriterionDef& first)
{
    return {first,
            list(QStringLiteral("按照单据类别查找"), "lei", ListSource::DocKinds),
            text(QStringLiteral("按照往来单位查找"), {"danwei"}),
            list(QStringLiteral("按照仓库查找"), "cangku", ListSource::Warehouses),
            list(QStringLiteral("按照录单人查找"), "ludan", ListSource::Employees)};
}

QList<CriterionDef> orderCriteria()
{
    return {text(QStringLiteral("按照订单编号查找"), {"bianhao"}),
            text(QStringLiteral("按照单位查找"), {"danwei"}),
            list(QStringLiteral("按照经手人查找"), "jingshou", ListSource::Employees),
            fixed(QStringLiteral("按照完成状况查找"), "wancheng", {QStringLiteral("是"), QStringLiteral("否")})};
}

// The order here is the order of kinds(). Names must stay unique, as kind() returns the first
// match and a second kind of the same name could not be reached. The same goes for captions within
// one kind.
QList<KindDef> buildKinds()
{
    QList<KindDef> k;
    // Written out instead of using productFive() because the origin must match exactly here, where
    // productFive() searches it with Contains, and because item number comes before specification.
    k << make(QStringLiteral("商品查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
               text(QStringLiteral("按照商品编码查找"), {"bianma"}), text(QStringLiteral("按照货号查找"), {"huohao"}),
               text(QStringLiteral("按照规格查找"), {"guige"}),
               text(QStringLiteral("按照商品产地查找"), {"chandi"}, Op::Equals)},
              true);
    // Each partner list offers its own balance and understands the other.
    k << make(QStringLiteral("单位查询"), partnerCriteria(kPayable) << understoodOnly(kReceivable));
    k << make(QStringLiteral("客户查询"), partnerCriteria(kReceivable) << understoodOnly(kPayable));
    k << make(QStringLiteral("员工查询"),
              {text(QStringLiteral("按照姓名查找"), {"ming", "pinyin"}), text(QStringLiteral("按照编号查找"), {"bianhao"}),
               text(QStringLiteral("按照职务查找"), {"zhiwu"}), text(QStringLiteral("按照电话查找"), {"tel"}),
               text(QStringLiteral("按照地址查找"), {"dizhi"}), [] {
                   CriterionDef c = list(QStringLiteral("按照所属门店查找"), "mendian", ListSource::Stores,
                                         Preselect::LocalStore);
                   // With no store chosen, buildFilter() then adds no condition. Without this flag
                   // it would ask for an empty mendian. The other store criteria in this table do
                   // not set it.
                   c.emptyValueIsNoFilter = true;
                   return c;
               }()});
    // The names are narrow literals decoded with fromUtf8(), so they have to be stored as UTF-8 to
    // equal the names that kind() is asked for.
    for (const char* s : {"库存状况查询", "库存分类汇总查询", "期初库存状况查询", "销售状况查询", "库存盘点明细查询"})
        k << make(QString::fromUtf8(s), productFive(), true);
    // Same criteria as the five kinds above but without the advanced flag, so advancedFilter()
    // returns an empty filter for it.
    k << make(QStringLiteral("库存分类状况查询"), productFive());
    k << make(QStringLiteral("期末库存状况查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
               text(QStringLiteral("按照商品编码查找"), {"bianma"}), category(QStringLiteral("按照商品类别查找")),
               text(QStringLiteral("按照规格查找"), {"guige"}), text(QStringLiteral("按照产地查找"), {"chandi"})},
              true);
    // Shared by three partner account kinds. fixed() preselects its first entry, 往来单位.
    const CriterionDef partnerKind = fixed(QStringLiteral("按照单位类别查找"), "lei", kPartnerKinds);
    k << make(QStringLiteral("期初应收应付查询"),
              {text(QStringLiteral("按照单位名称查找"), {"danwei"}), partnerKind, kReceivable, kPayable});
    k << make(QStringLiteral("期末应收应付查询"),
              {text(QStringLiteral("按照单位名称查找"), {"danwei"}), partnerKind,
               text(QStringLiteral("按照联系地址查找"), {"dizhi"}), text(QStringLiteral("按照联系电话查找"), {"tel"}),
               text(QStringLiteral("按照联系人查找"), {"lianxiren"}), kReceivable, kPayable});
    // Compares the same fields as kReceivable and kPayable, but under captions of its own, and a
    // criterion is found by its caption. The contact person has to match exactly in this kind.
    k << make(QStringLiteral("单位往来账目查询"),
              {text(QStringLiteral("按照单位名称查找"), {"danwei", "pinyin"}), partnerKind,
               text(QStringLiteral("按照地址查找"), {"dizhi"}), text(QStringLiteral("按照电话查找"), {"tel"}),
               text(QStringLiteral("按照联系人查找"), {"lianxiren"}, Op::Equals),
               none(QStringLiteral("显示应收欠款"), less("yshoud", "yshou")),
               none(QStringLiteral("显示应付欠款"), less("yfud", "yfu"))});
    KindDef journal = make(QStringLiteral("单据流水查询"),
                           {text(QStringLiteral("按照单据编号查找"), {"bianhao"}),
                            text(QStringLiteral("按照往来单位查找"), {"danwei"}),
                            list(QStringLiteral("按照单据类别查找"), "lei", ListSource::DocKinds),
                            list(QStringLiteral("按照经手人查找"), "jingshou", ListSource::Employees),
                            list(QStringLiteral("按照录单人查找"), "ludan", ListSource::Employees),
                            list(QStringLiteral("按照审核人查找"), "shenhe", ListSource::Employees),
                            none(QStringLiteral("查询红字单据"), equals("hong", 1))});
    // Sends buildFilter() into its journal branch. That branch recognises the document kind
    // criterion by its first field being "lei", so this field name must not change on one side
    // alone.
    journal.journal = true;
    k << journal;
    k << make(QStringLiteral("草稿单据查询"), draftCriteria(text(QStringLiteral("按照单据编号查找"), {"bianhao"})),
              false, true);
    k << make(QStringLiteral("模板单据查询"), draftCriteria(text(QStringLiteral("按照模板名称查找"), {"ming"})),
              false, true);
    k << make(QStringLiteral("进货订单查询"), orderCriteria(), false, true);
    k << make(QStringLiteral("销售订单查询"), orderCriteria(), false, true);
    k << make(QStringLiteral("未结存单据查询"),
              {text(QStringLiteral("按照单据编号查找"), {"bianhao"}),
               list(QStringLiteral("按照销售门店查找"), "mendian", ListSource::Stores, Preselect::LocalStore),
               list(QStringLiteral("按照交易方式查找"), "fangshi", ListSource::PayMethods, Preselect::Cash),
               list(QStringLiteral("按照经手人查找"), "jingshou", ListSource::Employees, Preselect::First),
               list(QStringLiteral("按照录单人查找"), "ludan", ListSource::Employees, Preselect::First)});
    // Exact match for the two purchase kinds below; the store sales kind searches the same field
    // with Contains.
    const CriterionDef aux = text(QStringLiteral("按照辅助类别查找"), {"fguige"}, Op::Equals);
    // The category criterion is built with text(), not category(). It therefore has no category
    // button, and buildFilter() keeps Contains for it even when categoryPicked is set. The return
    // kind below does the same.
    k << make(QStringLiteral("进货状况查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming"}), text(QStringLiteral("按照商品编码查找"), {"bianma"}),
               text(QStringLiteral("按照产地查找"), {"chandi"}), text(QStringLiteral("按照商品类别查找"), {"quan"}), aux},
              false, true);
    k << make(QStringLiteral("退货状况查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming"}), text(QStringLiteral("按照商品编码查找"), {"bianma"}),
               text(QStringLiteral("按照商品类别查找"), {"quan"}), text(QStringLiteral("按照产地查找"), {"chandi"}), aux},
              false, true);
    // Passes Preselect::Nothing explicitly, because fixed() would otherwise preselect the first
    // document kind.
    k << make(QStringLiteral("销售利润查询"),
              {fixed(QStringLiteral("按照单据类别查找"), "lei",
                     {QStringLiteral("零售单"), QStringLiteral("销售单"), QStringLiteral("销售换货单")},
                     Preselect::Nothing),
               list(QStringLiteral("按照经手人查找"), "jingshou", ListSource::Employees),
               text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
               text(QStringLiteral("按照商品编码查找"), {"bianma"}), text(QStringLiteral("按照货号查找"), {"huohao"}),
               text(QStringLiteral("按照规格查找"), {"guige"}), text(QStringLiteral("按照产地查找"), {"chandi"})},
              true);
    k << make(QStringLiteral("月销售分析查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
               text(QStringLiteral("按照商品编码查找"), {"bianma"}), category(QStringLiteral("按照商品类别查找")),
               text(QStringLiteral("按照规格查找"), {"guige"}), text(QStringLiteral("按照货号查找"), {"huohao"}),
               text(QStringLiteral("按照产地查找"), {"chandi"})});
    k << make(QStringLiteral("单位销售状况查询"),
              {text(QStringLiteral("按照名称查找"), {"danwei", "pinyin"}), text(QStringLiteral("按照地址查找"), {"dizhi"}),
               text(QStringLiteral("按照电话查找"), {"tel"}), text(QStringLiteral("按照联系人查找"), {"lianxiren"})});
    k << make(QStringLiteral("门店销售状况查询"),
              {text(QStringLiteral("按照商品名称查找"), {"spming", "pinyin"}),
               text(QStringLiteral("按照商品编码查找"), {"bianma"}), category(QStringLiteral("按照商品类别查找")),
               text(QStringLiteral("按照辅助类别查找"), {"fguige"})});
    k << make(QStringLiteral("销售业绩查询"),
              {text(QStringLiteral("按照员工姓名查找"), {"ming"}), text(QStringLiteral("按照员工编号查找"), {"bianhao"}),
               list(QStringLiteral("按照所属门店查找"), "mendian", ListSource::Stores, Preselect::LocalStore)});
    k << make(QStringLiteral("会员信息查询"),
              {text(QStringLiteral("按照卡号(编号)查找"), {"bianhao"}),
               list(QStringLiteral("按照会员卡类别查找"), "hylei", ListSource::CardTypes),
               text(QStringLiteral("按照持卡人查找"), {"ming", "pinyin"}),
               text(QStringLiteral("按照联系电话查找"), {"dianhua"}), text(QStringLiteral("按照地址查找"), {"dizhi"}),
               text(QStringLiteral("按照证件号查找"), {"zheng"}),
               none(QStringLiteral("显示作废会员卡"), equals("zuofei", QStringLiteral("是")))});
    k << make(QStringLiteral("会员充值状况查询"),
              {text(QStringLiteral("按照会员卡编号查找"), {"bianhao"}),
               list(QStringLiteral("按照会员卡类别查找"), "hylei", ListSource::CardTypes),
               text(QStringLiteral("按照持卡人查找"), {"ming"})});
    k << make(QStringLiteral("库存盘点查询"),
              {text(QStringLiteral("按照单据编号查找"), {"bianhao"}),
               list(QStringLiteral("按照盘点仓库查找"), "cangku", ListSource::Warehouses),
               list(QStringLiteral("按照经手人查找"), "jingshou", ListSource::Employees)});
    return k;
}
}

// Returns null for an empty caption and for kNoCriterion, which no criterion carries;
// buildFilter() reads that as no criterion chosen. The pointer leads into this kind's own list and
// is valid as long as the list is unchanged.
const CriterionDef* KindDef::criterion(const QString& caption) const
{
    for (const CriterionDef& c : criteria)
        if (c.caption == caption)
            return &c;
    return nullptr;
}

const QList<KindDef>& kinds()
{
    // Built once and const from then on, so pointers handed out by kind() and criterion() stay
    // valid until the program ends.
    static const QList<KindDef> all = buildKinds();
    return all;
}

const KindDef* kind(const QString& name)
{
    for (const KindDef& k : kinds())
        if (k.kind == name)
            return &k;
    return nullptr;
}

Filter buildFilter(const FindInput& in)
{
    Filter f;
    const KindDef* k = kind(in.kind);
    // An unknown name gives the same empty filter as a choice without a criterion, so the result
    // does not tell the caller that the name was wrong.
    if (!k)
        return f;
    const CriterionDef* c = k->criterion(in.criterion);
    if (c) {
        if (c->input == Input::None) {
            f.addAny(c->constant);
        } else {
            // List criteria read the value field and typed ones the text field; what the other one
            // holds is ignored.
            const QString v = c->input == Input::List ? in.value : in.text;
            // Skipping an empty value is limited to criteria that carry the flag. The others add
            // their condition with the empty value.
            if (!(c->emptyValueIsNoFilter && v.isEmpty())) {
                // Both parts are needed: the criterion must offer the category picker and the text
                // must have come from it. A path typed by hand is still searched with Contains.
                const Op op = c->categoryButton && in.categoryPicked ? Op::InCategory : c->op;
                QList<Condition> any;
                // One condition per field, all with the same value: "ab" under the product name
                // becomes spming contains "ab" or pinyin contains "ab".
                for (const QString& field : c->fields)
                    any << Condition{field, op, v, {}};
                f.addAny(any);
            }
        }
    }
    // The kind and period are added when a criterion was found, the journal shows one document
    // kind and no range was given. Without a criterion or a document kind, f goes back as built so
    // far; a range gives an empty filter.
    if (k->journal) {
        // The journal replaces its whole filter with this one, so its own kind
        // and period come along (a kind picked under "按照单据类别查找" is that kind).
        if (in.range || !c || in.journalDocKind.isEmpty())
            return in.range ? Filter() : f;
        // If the user picked 销售单 under the document kind criterion while the journal shows another
        // kind, adding both would demand two different values of lei in one row. Criteria without
        // fields, such as the one on hong, yield an empty string from value(0) and so get the
        // journal's kind.
        if (c->fields.value(0) != QLatin1String("lei"))
            f.add(equals(QStringLiteral("lei"), in.journalDocKind));
        f.period = in.journalPeriod;
        return f;
    }
    // Needs no criterion, so a period alone is a valid filter. A range given for a kind without a
    // time box is ignored.
    if (k->timeBox && in.range)
        f.period = in.range;
    return f;
}

// Rows read before a failure are still returned. *error is written on failure alone, so a caller
// that reuses the string must clear it first.
QStringList valueList(ListSource source, CAdoConn& conn, QString* error)
{
    struct Q {
        const char* sql;
        const char* column;
        bool sorted;
    };
    // Each source either returns or fills q. A new ListSource needs its own case, or q.sql and
    // q.column stay null.
    Q q{};
    switch (source) {
    case ListSource::Fixed:
        return {};
    case ListSource::Stores:
        // The sorted flag replaces the order of the SQL with a sort by name after reading; sources
        // with false keep the order of their key.
        q = {"SELECT ming FROM dian.dian WHERE userid=:userid ORDER BY did", "ming", true};
        break;
    case ListSource::Employees:
        q = {"SELECT ming FROM dian.yuangong WHERE userid=:userid ORDER BY ygid", "ming", false};
        break;
    case ListSource::Warehouses:
        q = {"SELECT cangku FROM dian.cangku WHERE userid=:userid ORDER BY ckid", "cangku", false};
        break;
    case ListSource::DocKinds:
        q = {"SELECT lei FROM dian.djlei WHERE userid=:userid ORDER BY djleiid", "lei", false};
        break;
    case ListSource::PayMethods:
        q = {"SELECT fangshi FROM dian.spxsfangshi WHERE userid=:userid ORDER BY fsid", "fangshi", true};
        break;
    case ListSource::CardTypes:
        q = {"SELECT lei FROM dian.hylei WHERE userid=:userid ORDER BY hylid", "lei", false};
        break;
    }
    QStringList out;
    // The value is fetched by column name, and QSqlRecord gives an invalid value for a name it
    // does not have. The column entry must therefore match the SELECT, or the list fills with
    // empty strings.
    const QString column = QString::fromLatin1(q.column);
    const bool ok = conn.ForEach(Sql(q.sql), [&](const QSqlRecord& r) {
        out << r.value(column).toString();
        return true;
    });
    if (!ok && error)
        *error = conn.lastError();
    // localeAwareCompare() follows the collation of the system's locale, so the order of Chinese
    // names can differ between computers.
    if (q.sorted)
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return out;
}

// An empty identifier returns at once without a query, as it could not name a store. Should
// several stores share the identifier, ORDER BY puts the one with the lowest did first.
QString localStoreName(CAdoConn& conn)
{
    if (theApp.m_strShibie.isEmpty())
        return {};
    return conn.Scalar(Sql("SELECT ming FROM dian.dian WHERE shibie=:shibie AND userid=:userid ORDER BY did")
                           .bind("shibie", theApp.m_strShibie))
        .toString();
}

// QString::remove() changes the string in place, hence the copy. 销售单流水 becomes 销售单; text without
// 流水 comes back unchanged.
QString journalKind(const QString& journalFilter)
{
    QString k = journalFilter;
    return k.remove(QStringLiteral("流水"));
}
}

namespace find {
Filter advancedFilter(const AdvancedInput& in)
{
    Filter f;
    const KindDef* k = kind(in.kind);
    // The kind itself must permit the advanced query. Otherwise the filter stays empty even if the
    // input fields are filled.
    if (!k || !k->advanced)
        return f;
    // The closing stock list searches its keyword in name and code only.
    const QStringList keywordFields = in.kind == QStringLiteral("期末库存状况查询")
                                          ? QStringList{"spming", "bianma"}
                                          : QStringList{"spming", "bianma", "pinyin", "guige", "huohao"};
    // Trimming serves this test alone: a keyword of blanks adds nothing, but " ab " is searched
    // with its blanks. The keyword goes through addAny(), where one matching field is enough; the
    // parts below are conditions of their own.
    if (!in.keyword.trimmed().isEmpty()) {
        QList<Condition> any;
        for (const QString& field : keywordFields)
            any << Condition{field, Op::Contains, in.keyword, {}};
        f.addAny(any);
    }
    if (!in.category.isEmpty())
        f.add({QStringLiteral("quan"), Op::InCategory, in.category, {}});
    if (!in.fguige.isEmpty())
        f.add({QStringLiteral("fguige"), Op::Equals, in.fguige, {}});
    if (!in.chandi.isEmpty())
        f.add({QStringLiteral("chandi"), Op::Contains, in.chandi, {}});
    return f;
}

// Handles a failure as valueList() does. The order by fgid does not survive, since the names are
// sorted by locale afterwards.
QStringList fguigeList(CAdoConn& conn, QString* error)
{
    QStringList out;
    const bool ok = conn.ForEach(Sql("SELECT fguige FROM dian.fguige WHERE userid=:userid ORDER BY fgid"),
                                 [&](const QSqlRecord& r) {
                                     out << r.value(0).toString();
                                     return true;
                                 });
    if (!ok && error)
        *error = conn.lastError();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return out;
}
}
