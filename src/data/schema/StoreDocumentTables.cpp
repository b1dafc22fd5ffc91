// Document, stock, statistics and ledger tables of the store catalog "dian".
//
// A movement row keeps in `bdjine` the change of stock value it made (signed,
// to the cent), so that a reversal takes back exactly that; `jine` is the
// document's own amount of the line.
//
// Document numbers are unique per account in the journal (whatever the
// kind), and per account in the order, exchange, stocktaking, unsettled-sale
// and top-up tables. The posting's server time is the journal's `shijian`
// (every posted kind has a journal row); reversals read the year and month of
// the statistics from there, so no extra column is needed on the lines. A
// sales detail row keeps the amount its line changed each sales total by
// (a sale that empties a total clears its amount), which its reversal takes back.
// A counter sale keeps on its lines the points it gave its member (`jifen`,
// NULL on sales stored before it was kept), which a void or reversal takes
// back; a counter return keeps the points it took, which its reversal gives back.
#include "data/schema/TableDef.h"

namespace schema {

QList<Table> storeDocumentTables();

namespace {
using L = QStringList;

// Line tables are found by number and state, and by product.
QList<Index> lineIndexes()
{
    return {idx(L{"userid", "bianhao", "guozang"}), idx(L{"userid", "spid"})};
}
}

QList<Table> storeDocumentTables()
{
    QList<Table> t;
    // Journal, drafts, templates.
    t << store(QStringLiteral("liushui"),
               {key("lsid"), acct(), txt("bianhao", 50), id("dwid"), txt("lei", 20), id("ygid1"), id("ygid2"),
                id("ygid3"), amt("jine"), amt("jine2"), integer("hong"), dt("shijian"), memo("beizhu")},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "lei", "hong", "lsid"}),
                idx(L{"userid", "shijian", "lsid"}), idx(L{"userid", "dwid", "lsid"}), idx(L{"userid", "ygid1"}),
                idx(L{"userid", "ygid2"})});
    t << store(QStringLiteral("caogao"),
               {key("cgid"), acct(), txt("bianhao", 50), txt("lei", 20), id("dwid"), id("ckid"), amt("jine"),
                id("ygid2"), dt("shijian"), memo("beizhu")},
               {uniq(L{"userid", "bianhao", "lei"}), idx(L{"userid", "dwid"}), idx(L{"userid", "ckid"})});
    t << store(QStringLiteral("moban"),
               {key("mbid"), acct(), txt("ming", 100), txt("lei", 20), id("dwid"), id("ckid"), amt("jine"),
                id("ygid2"), dt("shijian"), memo("beizhu")},
               {uniq(L{"userid", "ming"})});

    // Orders.
    t << store(QStringLiteral("dingdan"),
               {key("ddid"), acct(), txt("lei", 20), txt("bianhao", 50), id("dwid"), id("ckid"), id("ygid"),
                amt("jine"), txt("wancheng", 10), memo("beizhu"), dt("shijian")},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "lei", "wancheng", "ddid"}),
                idx(L{"userid", "lei", "ddid"}), idx(L{"userid", "shijian"})});
    t << store(QStringLiteral("djdingdan"),
               {key("djddid"), acct(), txt("bianhao", 50), txt("lei", 20), id("dwid"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), price("jia"), amt("jine"), amt("yfu"), dt("shijian"), id("ygid2"), id("ygid3"),
                memo("beizhu"), txt("wancheng", 10)},
               {idx(L{"userid", "bianhao", "lei"}), idx(L{"userid", "spid"})});

    // Purchase lines. By product, the newest posted line of a kind is one
    // index row: the cost of a sale and the remembered purchase price.
    t << store(QStringLiteral("djjintui"),
               {key("djjtid"), acct(), txt("bianhao", 100), txt("lei", 20), id("dwid"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), price("jia"), amt("jine"), amt("yfu"), amt("yfud"), dt("ldshijian"),
                id("ygid2"), dt("zzshijian"), id("ygid3"), memo("beizhu"), txt("guozang", 10)},
               {idx(L{"userid", "bianhao", "guozang"}), idx(L{"userid", "spid", "lei", "guozang", "djjtid"}),
                idx(L{"userid", "dwid"}), idx(L{"userid", "ckid"})});

    // Stock documents.
    t << store(QStringLiteral("djdiaobo"),
               {key("djdbid"), acct(), txt("bianhao", 100), txt("lei", 20), id("ckid1"), id("ckid2"), id("ygid1"),
                id("spid"), qty("shu"), price("jia"), amt("jine"), id("ygid2"), dt("ldshijian"), dt("zzshijian"),
                id("ygid3"), memo("beizhu"), txt("guozang", 10)},
               lineIndexes() << idx(L{"userid", "ckid1"}) << idx(L{"userid", "ckid2"}));
    t << store(QStringLiteral("djbsby"),
               {key("djbsid"), acct(), txt("bianhao", 100), txt("lei", 20), id("ygid1"), id("ckid"), id("spid"),
                qty("shu"), price("jia"), amt("jine"), dt("ldshijian"), id("ygid2"), dt("zzshijian"), memo("beizhu"),
                txt("guozang", 10)},
               lineIndexes() << idx(L{"userid", "ckid"}));
    t << store(QStringLiteral("djpandian"),
               {key("djpdid"), acct(), txt("bianhao", 100), id("ygid1"), id("ckid"), id("spid"), qty("shu1"),
                qty("shu2"), price("jia"), amt("jine1"), amt("jine2"), dt("ldshijian"), dt("zzshijian"), id("ygid2"),
                // zidongjia 1: the line's price was offered, not typed (a
                // draft's is offered again when it is opened).
                memo("beizhu"), txt("guozang", 10), integer("zidongjia")},
               lineIndexes() << idx(L{"userid", "ckid", "spid"}));
    t << store(QStringLiteral("pandian"),
               {key("pdid"), acct(), txt("bianhao", 50), id("ygid1"), id("ckid"), qty("shu1"), qty("shu2"),
                amt("jine1"), amt("jine2"), dt("shijian"), memo("beizhu")},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "shijian"})});

    // Sales exchange.
    t << store(QStringLiteral("djxshuan"),
               {key("djxhid"), acct(), txt("bianhao", 50), id("dwid"), id("did"), id("ygid1"), id("ygid2"),
                id("ckid1"), id("ckid2"), amt("cha1"), amt("cha2"), dt("ldshijian"), memo("beizhu"),
                txt("guozang", 10)},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "dwid"})});
    t << store(QStringLiteral("djxshuant"),
               {key("djxhtid"), acct(), txt("bianhao", 50), id("spid"), qty("shu"), price("jia"), amt("jine")},
               {idx(L{"userid", "bianhao"}), idx(L{"userid", "spid"})});
    t << store(QStringLiteral("djxshuans"),
               {key("djxhsid"), acct(), txt("bianhao", 50), id("spid"), qty("shu"), price("jia"), amt("jine")},
               {idx(L{"userid", "bianhao"}), idx(L{"userid", "spid"})});

    // Sales lines.
    t << store(QStringLiteral("djxiaoshou"),
               {key("djxsid"), acct(), txt("bianhao", 100), id("dwid"), id("did"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), pct("zhekou"), price("jia"), amt("jine"), amt("sjine"), amt("sjined"),
                dt("ldshijian"), id("ygid2"), dt("shijian"), memo("beizhu"), txt("guozang", 10)},
               // The newest line of a product, and of a product sold to one
               // customer, is one index row: the price a new line remembers.
               {idx(L{"userid", "bianhao", "guozang"}), idx(L{"userid", "spid", "djxsid"}),
                idx(L{"userid", "dwid", "spid", "djxsid"}), idx(L{"userid", "ckid"})});
    t << store(QStringLiteral("djxiaoshoutui"),
               {key("djstid"), acct(), txt("bianhao", 100), id("dwid"), id("did"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), pct("zhekou"), price("jia"), amt("jine"), amt("fjine"), amt("fjined"),
                dt("ldshijian"), id("ygid2"), dt("shijian"), memo("beizhu"), txt("guozang", 10), txt("yuandan", 100)},
               lineIndexes() << idx(L{"userid", "dwid"}) << idx(L{"userid", "ckid"}) << idx(L{"userid", "yuandan"}));

    // Retail. A return's lines name the sale it took back (yuandan, as the
    // sales return's do), so that the sale is not reversed while it stands.
    t << store(QStringLiteral("djlinshou"),
               {key("djlsid"), acct(), txt("bianhao", 50), id("hyid"), id("did"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), pct("zhekou"), price("jia"), amt("jine"), amt("ssjine"), amt("skjine"),
                amt("chongzhi"), amt("zhaoling"), id("fsid"), dt("ldshijian"), id("ygid2"), dt("jyshijian"),
                memo("beizhu"), txt("guozang", 10), integer("jifen")},
               lineIndexes() << idx(L{"userid", "guozang", "bianhao"}) << idx(L{"userid", "hyid"})
                             << idx(L{"userid", "ckid"}));
    t << store(QStringLiteral("djlinshoutui"),
               {key("djltid"), acct(), txt("bianhao", 50), id("hyid"), id("did"), id("ygid1"), id("ckid"),
                id("spid"), qty("shu"), pct("zhekou"), price("jia"), amt("jine"), amt("sfjine"), amt("fkjine"),
                amt("zhaoling"), id("fsid"), dt("ldshijian"), id("ygid2"), dt("jyshijian"), memo("beizhu"),
                txt("guozang", 10), integer("jifen"), txt("yuandan", 50)},
               lineIndexes() << idx(L{"userid", "hyid"}) << idx(L{"userid", "ckid"}) << idx(L{"userid", "yuandan"}));
    t << store(QStringLiteral("djlinshoujc"),
               {key("lsjcid"), acct(), txt("bianhao", 50), id("did"), id("ygid1"), id("ygid2"), amt("jine"),
                id("fsid"), dt("shijian"), integer("caozuo")},
               {uniq(L{"userid", "bianhao"})});

    // Payments, receipts and the finance ledger.
    t << store(QStringLiteral("djkuan"),
               {key("djkid"), acct(), txt("bianhao", 100), txt("lei", 20), id("dwid"), id("ygid1"),
                txt("km_bianhao", 50), amt("jine"), amt("yfu"), amt("yfud"), id("ygid2"), id("ygid3"),
                dt("ldshijian"), dt("shijian"), memo("beizhu"), txt("guozang", 10)},
               {idx(L{"userid", "bianhao", "guozang"}), idx(L{"userid", "dwid"}), idx(L{"userid", "km_bianhao"})});
    t << store(QStringLiteral("mingxi"),
               {key("mxid"), acct(), txt("shouzhi", 10), txt("bianhao", 50), txt("lei", 20), txt("km_bianhao", 50),
                id("ygid"), amt("jine"), integer("hong"), dt("shijian"), memo("beizhu")},
               {idx(L{"userid", "km_bianhao", "shijian"}), idx(L{"userid", "shijian"}), idx(L{"userid", "bianhao"}),
                idx(L{"userid", "ygid"}), idx(L{"userid", "km_bianhao", "mxid"})});
    // The valid bookings by direction, account code and month yyyymm, kept
    // with them (documents/Bookings.h).
    t << store(QStringLiteral("mingxiyue"),
               {key("mxyid"), acct(), txt("shouzhi", 10), txt("km_bianhao", 50), integer("yue"), amt("jine"),
                integer("shu")},
               {uniq(L{"userid", "km_bianhao", "shouzhi", "yue"}), idx(L{"userid", "yue"})});
    // The same by day yyyymmdd: the whole days of a period's partial months.
    t << store(QStringLiteral("mingxiri"),
               {key("mxrid"), acct(), txt("shouzhi", 10), txt("km_bianhao", 50), integer("ri"), amt("jine"),
                integer("shu")},
               {uniq(L{"userid", "km_bianhao", "shouzhi", "ri"}), idx(L{"userid", "ri"})});

    // Stock.
    t << store(QStringLiteral("kucun"), {key("kcid"), acct(), id("spid"), qty("kucun"), price("jia"), amt("zonge")},
               {uniq(L{"userid", "spid"})});
    t << store(QStringLiteral("ckkucun"),
               {key("ckkcid"), acct(), id("spid"), id("ckid"), qty("kucun"), price("jia"), amt("zonge")},
               {uniq(L{"userid", "spid", "ckid"}), idx(L{"userid", "ckid", "spid"})});
    t << store(QStringLiteral("kucunbj"), {key("bjid"), acct(), qty("baojing")}, {uniq(L{"userid"})});
    t << store(QStringLiteral("spmingxi"),
               {key("spmxid"), acct(), txt("bianhao", 50), id("spid"), txt("lei", 20), id("ckid"), qty("ruku"),
                qty("chuku"), qty("kucun"), qty("kucun1"), price("jia"), amt("jine"), integer("hong"), dt("shijian"),
                memo("beizhu"), amt("bdjine")},
               {idx(L{"userid", "spid", "spmxid"}), idx(L{"userid", "shijian", "spmxid"}), idx(L{"userid", "bianhao"}),
                idx(L{"userid", "ckid", "spid", "spmxid"})});
    // The valid movements by product, warehouse (0: all) and month yyyymm,
    // kept with them by the stock ledger (documents/StockMonths.h). By
    // warehouse and product as well: a report's seeks of each product's
    // latest month in one warehouse, in product order, then walk that
    // warehouse's leaves, where in the index by product each product's
    // months of every warehouse fill a leaf of their own.
    t << store(QStringLiteral("spmingxiyue"),
               {key("spmxyid"), acct(), id("spid"), id("ckid"), integer("yue"), qty("ruku"), qty("chuku"),
                amt("rujine"), amt("chujine"), id("shoumxid"), id("momxid"), qty("leiji")},
               {uniq(L{"userid", "spid", "ckid", "yue"}), idx(L{"userid", "ckid", "yue", "spid"}),
                idx(L{"userid", "ckid", "spid", "yue"})});

    // Sales statistics.
    t << store(QStringLiteral("spxs"), {key("xsid"), acct(), id("spid"), qty("shu"), price("junjia"), amt("jine")},
               {uniq(L{"userid", "spid"})});
    t << store(QStringLiteral("spxsdian"),
               {key("xsdid"), acct(), id("spid"), id("did"), qty("shu"), price("junjia"), amt("jine")},
               {uniq(L{"userid", "spid", "did"}), idx(L{"userid", "did", "spid"})});
    t << store(QStringLiteral("spxsfenxi"),
               {key("xsfxid"), acct(), id("spid"), qty("nshu"), amt("njine"), integer("nian"), qty("yishu"),
                amt("yijine"), qty("ershu"), amt("erjine"), qty("sanshu"), amt("sanjine"), qty("sishu"),
                amt("sijine"), qty("wushu"), amt("wujine"), qty("liushu"), amt("liujine"), qty("qishu"),
                amt("qijine"), qty("bashu"), amt("bajine"), qty("jiushu"), amt("jiujine"), qty("shishu"),
                amt("shijine"), qty("shiyishu"), amt("shiyijine"), qty("shiershu"), amt("shierjine")},
               {uniq(L{"userid", "spid", "nian"}), idx(L{"userid", "nian", "spid"})});
    t << store(QStringLiteral("spxschengben"),
               {key("xscbid"), acct(), id("spid"), txt("lei", 20), txt("bianhao", 50), id("did"), id("ygid"),
                amt("jine"), amt("jinjia"), amt("maoli"), amt("maolilv"), dt("shijian"), integer("hong"),
                memo("beizhu")},
               {idx(L{"userid", "bianhao"}), idx(L{"userid", "spid", "shijian"}), idx(L{"userid", "shijian"}),
                idx(L{"userid", "did", "shijian"})});
    t << store(QStringLiteral("spxsfangshi"), {key("fsid"), acct(), txt("fangshi", 50)}, {uniq(L{"userid", "fangshi"})});
    t << store(QStringLiteral("spxsmingxi"),
               {key("xsmxid"), acct(), id("spid"), txt("lei", 20), txt("bianhao", 50), id("did"), id("ygid1"),
                id("fsid"), id("ckid"), id("dwid"), id("hyid"), qty("xiaoshou"), qty("tuihuo"), amt("jine"),
                amt("jine2"), integer("hong"), dt("shijian"), memo("beizhu"),
                // The amount change the line made to spxs and to spxsdian.
                amt("spxsjine"), amt("spxsdjine")},
               {idx(L{"userid", "shijian", "xsmxid"}), idx(L{"userid", "dwid", "shijian"}),
                idx(L{"userid", "hyid", "shijian"}), idx(L{"userid", "spid", "shijian"}), idx(L{"userid", "bianhao"}),
                idx(L{"userid", "did", "shijian"}), idx(L{"userid", "ygid1", "shijian"})});
    // The valid sales lines by customer (dwid <> 0): quantities sold and
    // returned, the amount with returns counted in, the number of lines;
    // kept with them (documents/CustomerSales.h).
    t << store(QStringLiteral("dwxiaoshou"),
               {key("dwxsid"), acct(), id("dwid"), qty("xiaoshou"), qty("tuihuo"), amt("jine"), integer("shu")},
               {uniq(L{"userid", "dwid"})});

    // Member movements.
    t << store(QStringLiteral("hyczmx"),
               {key("czmxid"), acct(), txt("lei", 20), txt("bianhao", 50), id("hyid"), id("ygid"), amt("jine0"),
                amt("jine1"), amt("jine2"), amt("jine3"), memo("beizhu"), integer("hong"), dt("shijian")},
               {uniq(L{"userid", "bianhao"}), idx(L{"userid", "hyid", "czmxid"}), idx(L{"userid", "shijian"})});
    t << store(QStringLiteral("hyjifencl"),
               {key("hyclid"), acct(), id("hyid"), id("hydhid"), id("ygid"), num("jifen1"), num("jifen2"),
                num("jifen3"), memo("beizhu"), dt("shijian")},
               {idx(L{"userid", "hyid"}), idx(L{"userid", "shijian"})});

    // The least and greatest key of each ended day's rows of the period
    // lists' tables (`biao`), and of each ended hour's of the days not ended
    // yet (`biao` the table's name and "/h", `ri` "yyyyMMddHH"), kept by
    // their readers (data/KeptDays.h); an empty span's least key is the
    // greatest there is.
    t << store(QStringLiteral("jianfanwei"),
               {key("jfwid"), acct(), txt("biao", 20), txt("ri", 10), id("shouid"), id("moid"), integer("quan")},
               {uniq(L{"userid", "biao", "ri"})});
    return t;
}
}
