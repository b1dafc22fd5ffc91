// Master data and system tables of the store catalog "dian": products,
// partners, places, employees, accounts, opening balances, counters, rights,
// settings, members, SMS texts and the list of closings.
//
// Column order is the order the rest of the program and the archive copier
// name the columns. Every index starts with the account so that one account's
// lookups never scan another's rows; paging indexes end with the key because
// every list order ends with it.
#include "data/schema/TableDef.h"

namespace schema {

QList<Table> storeMasterTables();

namespace {
using L = QStringList;
}

QList<Table> storeMasterTables()
{
    QList<Table> t;
    // Products and their pick-lists.
    t << store(QStringLiteral("shangpin"),
               {key("spid"), acct(), txt("spming", 200), txt("bianma", 100), txt("huohao", 100), txt("guige", 100),
                txt("pinyin", 200), id("leiid"), txt("fguige", 100), txt("danwei", 50), txt("chandi", 100),
                price("linshou"), pct("zhekou"), price("chengjiao"), price("huiyuanjia"), price("pifajia")},
               {idx(L{"userid", "spming", "spid"}), idx(L{"userid", "bianma", "spid"}),
                idx(L{"userid", "huohao", "spid"}), idx(L{"userid", "pinyin", "spid"}),
                idx(L{"userid", "leiid", "spid"})});
    t.last().textSearch = L{"spming", "pinyin", "bianma", "huohao", "guige", "chandi"};
    // What the product list and the picker search when text is typed.
    t.last().pieceSearch = L{"spming", "pinyin", "bianma", "huohao", "guige"};
    // Category ids are identities too: no "largest + 1" reads.
    t << store(QStringLiteral("lei"),
               {key("leiid"), acct(), integer("jishu"), id("suoyin"), txt("lei", 100), txt("xulie", 200),
                txt("quan", 400)},
               {uniq(L{"userid", "jishu", "quan"}), idx(L{"userid", "suoyin"}), idx(L{"userid", "quan"})});
    t << store(QStringLiteral("fguige"), {key("fgid"), acct(), txt("fguige", 100)}, {uniq(L{"userid", "fguige"})});
    t << store(QStringLiteral("jldanwei"), {key("jlid"), acct(), txt("ming", 50)}, {uniq(L{"userid", "ming"})});

    // Partners (row 0 "-" is shared by all accounts), warehouses and stores.
    t << store(QStringLiteral("danwei"),
               {key("dwid"), acct(), txt("danwei", 200), txt("lei", 20), txt("pinyin", 200), txt("dizhi", 200),
                txt("tel", 50), txt("fax", 50), txt("youbian", 20), txt("youjian", 100), txt("lianxiren", 50),
                txt("kaihu", 100), txt("zhanghao", 100), txt("shuihao", 100), amt("yshou"), amt("yfu"),
                amt("yshoud"), amt("yfud"), memo("beizhu")},
               {uniq(L{"userid", "lei", "danwei"}), idx(L{"userid", "lei", "pinyin", "dwid"}),
                idx(L{"userid", "lei", "dwid"})});
    t.last().textSearch = L{"danwei", "pinyin", "dizhi", "tel", "fax", "youbian", "youjian", "lianxiren", "kaihu", "shuihao"};
    // The names: the partner lists' search box and the pickers' name search.
    t.last().pieceSearch = L{"danwei", "pinyin", "lianxiren"};
    // A computer is bound to at most one warehouse and one store per account.
    t << store(QStringLiteral("cangku"),
               {key("ckid"), acct(), txt("cangku", 100), txt("tel", 50), txt("dizhi", 200), txt("shibie", 100)},
               {uniq(L{"userid", "cangku"}), uniq(L{"userid", "shibie"}, QStringLiteral("shibie <> ''"))});
    t << store(QStringLiteral("dian"),
               {key("did"), acct(), txt("ming", 100), txt("tel", 50), txt("dizhi", 200), txt("shibie", 100)},
               {idx(L{"userid", "ming"}), uniq(L{"userid", "shibie"}, QStringLiteral("shibie <> ''"))});

    t << store(QStringLiteral("xiaopiao"),
               {key("xpid"), acct(), txt("lei", 20), txt("title", 200), txt("ziti1", 50), integer("daxiao1"),
                txt("ziti2", 50), integer("daxiao2"), txt("bianhao", 50), txt("shouyin", 50), txt("fangshi", 50),
                txt("shijian", 50), txt("ming", 50), txt("shu", 50), txt("jine", 50), txt("zherang", 50),
                txt("ssjine", 50), txt("skjine", 50), txt("zhaoling", 50), txt("hy_bianhao", 50), txt("hy_ming", 50),
                txt("hy_xiaofei", 50), txt("hy_jifen", 50), integer("logo"), memo("beizhu"), blob("tupian")},
               {uniq(L{"userid", "lei"})});

    // Employees, their performance and the finance accounts.
    t << store(QStringLiteral("yuangong"),
               {key("ygid"), acct(), txt("bianhao", 50), id("did"), txt("ming", 50), txt("pinyin", 50),
                txt("mima", 200), txt("zhiwu", 50), txt("tel", 50), txt("dizhi", 200), txt("shenfenzheng", 50),
                txt("jibie", 20), integer("yonghu"), integer("bangding")},
               {uniq(L{"userid", "bianhao"}), uniq(L{"userid", "ming"}), idx(L{"userid", "tel"})});
    t << store(QStringLiteral("ygyeji"), {key("ygyjid"), acct(), id("ygid"), qty("shu"), amt("jine")},
               {uniq(L{"userid", "ygid"})});
    t << store(QStringLiteral("kemu"),
               {key("kmid"), acct(), txt("lei", 20), txt("bianhao", 50), txt("kemu", 100), memo("beizhu"),
                txt("shuxing", 20), integer("moren")},
               {uniq(L{"userid", "bianhao"}), uniq(L{"userid", "kemu"}), idx(L{"userid", "lei", "kmid"})});

    // Opening balances.
    t << store(QStringLiteral("qckucun"), {key("qckcid"), acct(), id("spid"), qty("kucun"), price("jia"), amt("zonge")},
               {uniq(L{"userid", "spid"})});
    t << store(QStringLiteral("qcckkucun"),
               {key("qcckid"), acct(), id("spid"), id("ckid"), qty("kucun"), price("jia"), amt("zonge")},
               {uniq(L{"userid", "spid", "ckid"}), idx(L{"userid", "ckid", "spid"})});
    t << store(QStringLiteral("qcdanwei"),
               {key("qcysfid"), acct(), id("dwid"), amt("yshou"), amt("yfu"), amt("yshoud"), amt("yfud")},
               {uniq(L{"userid", "dwid"})});
    t << store(QStringLiteral("qckemu"), {key("qckmid"), acct(), id("kmid"), amt("jine")}, {uniq(L{"userid", "kmid"})});

    // Counters, posted kinds, books-open row, prompt switches, rights, data drive.
    t << store(QStringLiteral("bianhao"), {key("bhid"), acct(), txt("lei", 20), integer("bianhao")},
               {uniq(L{"userid", "lei"})});
    t << store(QStringLiteral("djlei"), {key("djleiid"), acct(), txt("lei", 20)}, {uniq(L{"userid", "lei"})});
    t << store(QStringLiteral("kaizhang"), {key("id"), acct(), txt("kai", 10), dt("shijian")}, {uniq(L{"userid"})});
    t << store(QStringLiteral("tishi"), {key("tsid"), acct(), txt("lei", 50), integer("caozuo")},
               {uniq(L{"userid", "lei"})});
    t << store(QStringLiteral("qxlei"),
               {key("qleiid"), acct(), txt("lei", 50), txt("ming", 50), integer("cha"), integer("dayin"),
                integer("caozuo")},
               {uniq(L{"userid", "ming"}), idx(L{"userid", "lei", "qleiid"})});
    t << store(QStringLiteral("qxian"),
               {key("qxid"), acct(), txt("bianhao", 50), txt("ming", 50), txt("lei", 50), integer("quanxian")},
               {uniq(L{"userid", "bianhao", "lei"})});
    t << store(QStringLiteral("xt_pan"), {key("xtid"), acct(), txt("pan", 200)}, {uniq(L{"userid"})});
    t << store(QStringLiteral("shezhi"), {key("sid"), acct(), txt("lei", 50), txt("ming", 50), integer("canshu")},
               {uniq(L{"userid", "lei", "ming"}), idx(L{"userid", "lei", "sid"})});

    // Members.
    t << store(QStringLiteral("hy"),
               {key("hyid"), acct(), txt("bianhao", 50), id("hylid"), txt("ming", 50), txt("pinyin", 50),
                txt("dianhua", 50), txt("dizhi", 200), txt("zheng", 50), txt("chusheng", 10), integer("nong"), amt("jine"),
                amt("yfjine"), num("jifen"), txt("zuofei", 10), memo("beizhu")},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "ming", "hyid"}), idx(L{"userid", "pinyin", "hyid"}),
                idx(L{"userid", "dianhua"}), idx(L{"userid", "hylid"})});
    // The birthday index (the month-day of chusheng) is made after an older
    // database's birth dates have become text (data/schema/Schema.cpp).
    t << store(QStringLiteral("hylei"),
               {key("hylid"), acct(), txt("lei", 50), integer("zhekou"), integer("jifen"), memo("beizhu")},
               {uniq(L{"userid", "lei"})});
    t << store(QStringLiteral("hyzhekou"), {key("hyzkid"), acct(), id("hylid"), pct("zhekou")},
               {uniq(L{"userid", "hylid"})});
    t << store(QStringLiteral("hyjifen"),
               {key("hyjfid"), acct(), id("hylid"), amt("jine"), num("jifen"), num("bili")},
               {uniq(L{"userid", "hylid"})});
    t << store(QStringLiteral("hyduihuan"), {key("hydhid"), acct(), txt("wupin", 100)}, {uniq(L{"userid", "wupin"})});
    t << store(QStringLiteral("hyshengri"), {key("hysrid"), acct(), txt("tixing", 20), integer("tian")},
               {uniq(L{"userid"})});

    // SMS texts.
    t << store(QStringLiteral("dx_moban"), {key("mbid"), acct(), txt("ming", 50), memo("neirong"), integer("xt")},
               {uniq(L{"userid", "ming"})});
    t << store(QStringLiteral("dx_qianming"), {key("qmid"), acct(), txt("ming", 50)}, {uniq(L{"userid"})});

    // Closings of the account.
    t << store(QStringLiteral("zhazhanglist"),
               {key("zzid"), acct(), txt("ming", 100), id("ygid"), id("did"), txt("wenjian", 100), integer("wancheng"),
                integer("moren"), dt("shijian")},
               {uniq(L{"userid", "ming"}), idx(L{"userid", "ygid"})});
    return t;
}
}
