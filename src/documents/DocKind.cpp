/*
 * Builds the list of document kinds, the settings by which shared code such as DocumentSession
 * tells one document from another. makeKinds() starts each kind from common defaults, overrides
 * what differs, and at the end fills texts still empty. The list is made on first use and then
 * stays unchanged, so lookups hand out pointers and references into it.
 */
#include "documents/DocKind.h"

namespace doc {
namespace {
using S = StockEffect;

// Widths are in twips, 1440 to the inch, so 2000 is about 1.4 inches. A column is read-only unless
// the last argument says otherwise.
GridColumn col(const char* field, const char* caption, int twips, bool editable = false)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.twips = twips;
    c.editable = editable;
    return c;
}

// The product columns every product grid starts with.
QList<GridColumn> productGrid()
{
    return {col("spming", "商品名称", 2000), col("bianma", "商品编码", 2000), col("huohao", "货号", 1500),
            col("quan", "类别", 1500),       col("fguige", "辅助类别", 1200), col("guige", "规格", 1200),
            col("chandi", "产地", 1500),     col("danwei", "计量单位", 800)};
}

QList<GridColumn> plainGrid()  // quantity, price, amount, note
{
    // The trailing figures are the columns the user fills in; the product columns before them stay
    // read-only.
    return productGrid() << col("shu", "数  量", 1000, true) << col("jia", "单  价", 1000, true)
                         << col("jine", "金  额", 1000, true) << col("beizhu", "备  注", 1200, true);
}

QList<GridColumn> salesGrid()  // with the retail price and the discount
{
    // The retail price is the one figure here that cannot be typed over; discount, deal price and
    // amount can.
    return productGrid() << col("shu", "数  量", 1000, true) << col("linshou", "零售单价", 1000)
                         << col("zhekou", "折  扣", 1000, true) << col("jia", "成交单价", 1000, true)
                         << col("jine", "金  额", 1000, true) << col("beizhu", "备  注", 1200, true);
}

// The counter's lines: the product, then quantity, retail price, discount,
// deal price and amount; no note. Its columns are narrower than a form's.
QList<GridColumn> retailGrid()
{
    return {col("spming", "商品名称", 1800), col("bianma", "商品编码", 1800), col("huohao", "货号", 1500),
            col("quan", "类别", 1500),       col("fguige", "辅助类别", 1200), col("guige", "规格", 1200),
            col("chandi", "产地", 1200),     col("danwei", "单位", 600),      col("shu", "数 量", 800, true),
            col("linshou", "零售价", 800),   col("zhekou", "折扣", 800, true), col("jia", "成交价", 800, true),
            col("jine", "金  额", 800, true)};
}

// The counter return's lines: code before name, no item number or
// specification, then the figures as on the counter.
QList<GridColumn> retailReturnGrid()
{
    return {col("bianma", "商品编码", 1800), col("spming", "商品名称", 1500), col("quan", "类别", 1200),
            col("fguige", "辅助类别", 800),  col("chandi", "产地", 800),      col("danwei", "单位", 600),
            col("shu", "数 量", 600, true),  col("linshou", "零售价", 800),   col("zhekou", "折扣", 800, true),
            col("jia", "成交价", 800, true), col("jine", "金  额", 800, true)};
}

QList<GridColumn> exchangeGrid()
{
    // The plain grid without its note column.
    return productGrid() << col("shu", "数  量", 1000, true) << col("jia", "单  价", 1000, true)
                         << col("jine", "金  额", 1000, true);
}

// The exchange's goods given out: specification, origin and unit read as text.
QList<GridColumn> exchangeOutGrid()
{
    QList<GridColumn> g = exchangeGrid();
    // Columns are found by field name, so renaming one of these three in productGrid() would
    // quietly lose its flag here.
    for (GridColumn& c : g)
        c.textOnly = c.field == QLatin1String("guige") || c.field == QLatin1String("chandi") || c.field == QLatin1String("danwei");
    return g;
}

QList<GridColumn> countGrid()  // stocktaking: book and counted quantity, gains, the shared-code flag
{
    // Works on a copy of the column and returns it marked for totalling. The average price is left
    // unmarked, since adding up prices gives no meaningful figure.
    const auto summed = [](GridColumn c) {
        c.total = true;
        return c;
    };
    // Carried as a column so that each row holds its value, but with no caption, no width and
    // hidden from the user.
    GridColumn flag = col("flag", "", 0);
    flag.hidden = true;
    return productGrid() << summed(col("book", "库存数量", 1200)) << summed(col("shu", "盘点数量", 1200, true))
                         << summed(col("gain", "库存盈亏", 1200)) << col("jia", "均  价", 800, true)
                         << summed(col("bookAmount", "库存金额", 1200)) << summed(col("jine", "盘点金额", 1200))
                         << summed(col("amountGain", "金额盈亏", 1200)) << col("beizhu", "备  注", 1200, true) << flag;
}

QList<GridColumn> accountGrid()
{
    // Account lines have no product columns; only the amount can be typed.
    return {col("account", "科目编号", 1000), col("accountName", "科目名称", 2000), col("shuxing", "属    性", 1000),
            col("jine", "金    额", 1000, true)};
}

QList<DocKind> makeKinds()
{
    // The mode lists and the state strings below go in pairs: a kind with templates takes
    // withTemplates and allStates, one with drafts only takes editable and noTemplates. Changing
    // one of a pair calls for the other.
    const QStringList editable{kModeNew, kModeView, kModeReversed, kModeDraft};
    const QStringList withTemplates{kModeNew, kModeView, kModeReversed, kModeDraft, kModeTemplate};
    const QStringList retail{kModeNew, kModeView, kModeReversed};
    const QString allStates = kPosted + kReversed + kDraft + kTemplate;
    const QString noTemplates = kPosted + kReversed + kDraft;
    const QString income = QStringLiteral("收入"), expense = QStringLiteral("支出");

    // The defaults of a kind: one line table as list 0, printing under that table's name, and the
    // plain grid. Kinds that differ override these after the call.
    auto k = [](QString name, QString screen, QString prefix, QString group, QString lines, QString key) {
        DocKind d;
        d.name = std::move(name);
        d.screen = std::move(screen);
        d.prefix = std::move(prefix);
        d.settingsGroup = std::move(group);
        // An empty name means a document without lines. It gets no table at all, rather than one
        // with an empty name, because checkLines() walks every table listed.
        if (!lines.isEmpty())
            d.tables = {LineTable{lines, std::move(key), 0}};
        // This is why the table's name is copied into LineTable above and not moved. OnConfirm()
        // offers to print only when the key is not empty.
        d.printKey = lines;
        d.grid = plainGrid();
        return d;
    };
    // Puts the verb into the sentence: 进货 gives 没有可进货的商品信息!
    auto noun = [](const char* n) { return QStringLiteral("没有可") + QString::fromUtf8(n) + QStringLiteral("的商品信息!"); };
    QList<DocKind> l;

    DocKind d = k("进货单", "CDanJinView", "JH-", "jintuihuo", "djjintui", "djjtid");
    d.noLinesText = noun("进货"); d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = expense; d.ledgerCode = "Z003"; d.stock = S::In;
    d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = +1;
    // Names another kind by its exact name, so renaming the order kind means changing it here too.
    d.orderKind = "进货订单";
    l << d;

    // Each assignment replaces the whole of d, so a field not set here falls back to the defaults
    // of k() and never to the value of the kind before.
    d = k("退货单", "CDanTuiView", "TH-", "jintuihuo", "djjintui", "djjtid");
    d.noLinesText = noun("退货"); d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.ledgerCode = "S003"; d.stock = S::Out;
    // The same pair of columns as the receipt with the opposite sign; the ledger direction and the
    // stock effect are turned round as well.
    d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = -1;
    l << d;

    d = k("销售单", "CDanxsView", "XS-", "xiaoshou", "djxiaoshou", "djxsid");
    d.noLinesText = "没有可销售的商品!"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Out;
    // The return below has both signs reversed and the opposite ledger direction, so the two
    // entries should be changed together.
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1; d.performanceSign = +1;
    d.printQuestion = "交易完成,是否打印单据?"; d.grid = salesGrid();
    d.stockAtCost = true; d.orderKind = "销售订单"; d.returnedBy = "销售退货单";
    l << d;

    d = k("销售退货单", "CDanxsTuiView", "XST-", "xiaoshou", "djxiaoshoutui", "djstid");
    // No templates here, hence the shorter mode list and the state string without kTemplate.
    d.noLinesText = "没有可退货的商品!"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = expense; d.ledgerCode = "Z001"; d.stock = S::In;
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = -1; d.performanceSign = -1;
    d.printQuestion = "交易完成,是否打印单据?"; d.grid = salesGrid();
    d.stockAtCost = true;
    l << d;

    // The exchange keeps its state on its header row; its two line tables
    // hold the goods taken back (list 0) and the goods given out (list 1).
    d = k("销售换货单", "CDanXsHuanView", "XSH-", "xiaoshou", "djxshuant", "djxhtid");
    // Added behind the table k() made. The last number is the list the lines are read from, and
    // checkLines() follows the order of the tables, so goods taken back are checked before goods
    // given out.
    d.tables << LineTable{QStringLiteral("djxshuans"), QStringLiteral("djxhsid"), 1};
    d.headerTable = "djxshuan"; d.headerStates = kPosted + kDraft;
    d.noLinesText = noun("换入"); d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Exchange;
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1; d.performanceSign = +1;
    // With the key cleared, OnConfirm() posts without asking about printing. The second grid
    // belongs to the goods given out.
    d.printKey.clear(); d.grid = exchangeGrid(); d.grid2 = exchangeOutGrid(); d.startRows = 6;
    d.stockAtCost = true;
    l << d;

    d = k("零售单", "CDanlinshouDlg", "LS-", "lingshou", "djlinshou", "djlsid");
    d.headerTable = "djlinshoujc"; d.headerStates = kUnsettled; d.modal = true; d.headerFromLines = true;
    // The sum is a new list; retail itself stays as it is for the counter return and the top-up,
    // which have no unsettled mode.
    d.noLinesText = "没有可销售的商品!"; d.openModes = retail + QStringList{kModeUnsettled};
    d.states = kPosted + kReversed + kUnsettled;
    d.numberTable = "djlinshou"; d.numberTakenText = "错误:零售单据编号不可以重复!";
    d.locateMissingText = "该单据不存在!";
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Out; d.performanceSign = +1;
    d.printKey.clear(); d.printQuestion = "交易完成,是否打印小票?"; d.grid = retailGrid();
    d.stockAtCost = true; d.returnedBy = "零售退货单"; d.startRows = 12;
    l << d;

    d = k("零售退货单", "CDanlinshouTuiDlg", "LST-", "lingshoutui", "djlinshoutui", "djltid");
    d.modal = true; d.noLinesText = "没有可退货的商品!"; d.openModes = retail; d.states = kPosted + kReversed;
    d.numberTable = "djlinshoutui"; d.numberTakenText = "错误:零售退货单据编号不可以重复!";
    d.locateMissingText = "该单据不存在!";
    d.ledgerDirection = expense; d.ledgerCode = "Z001"; d.stock = S::In; d.performanceSign = -1;
    d.printKey.clear(); d.printQuestion = "零售退货交易完成,是否打印小票?"; d.grid = retailReturnGrid();
    d.stockAtCost = true; d.startRows = 12;
    l << d;

    // Its no-lines text says 进货, as the transfer screen always has.
    d = k("调拨单", "CDiaoboDanView", "DB-", "diaobo", "djdiaobo", "djdbid");
    d.noLinesText = noun("进货"); d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    // No ledger or partner fields are set for a transfer. S::Transfer also makes OnConfirm()
    // refuse a document whose two warehouses are the same.
    d.stock = S::Transfer; d.templateKeepsDate = true;
    l << d;

    d = k("盘点单", "CDanpandianView", "PD-", "pandian", "djpandian", "djpdid");
    d.headerTable = "pandian"; d.headerStates = kPosted;
    d.noLinesText = noun("盘点"); d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.stock = S::Count;  // ledger S002 or Z002 by the sign of the difference
    d.grid = countGrid();
    l << d;

    d = k("报损单", "CBaosunDanView", "BS-", "sunyi", "djbsby", "djbsid");
    d.noLinesText = noun("报损"); d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = expense; d.ledgerCode = "Z002"; d.stock = S::Out;
    l << d;

    // Shares its line table, key and settings group with 报损单; prefix, ledger direction, code and
    // stock effect differ. A query on djbsby has to tell the two kinds apart.
    d = k("报溢单", "CDanBaoyiView", "BY-", "sunyi", "djbsby", "djbsid");
    d.noLinesText = noun("报溢"); d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = income; d.ledgerCode = "S002"; d.stock = S::In;
    l << d;

    // Payments and receipts write one ledger row per line, with the line's code.
    d = k("付款单", "CDanfkView", "FK-", QString(), "djkuan", "djkid");
    d.noLinesText = "没有付款科目信息!"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = expense; d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = +1;
    d.grid = accountGrid(); d.templateKeepsDate = true;
    l << d;

    // Uses the same line table as 付款单, with the other ledger direction and the other pair of
    // partner columns.
    d = k("收款单", "CDanskView", "SK-", QString(), "djkuan", "djkid");
    d.noLinesText = "没有收款科目信息!"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1;
    d.grid = accountGrid(); d.templateKeepsDate = true;
    l << d;

    // Orders: saving is their posting; no journal, stock or money.
    // Orders: saved (and saved again while open), never posted; no journal,
    // stock or money. One number across both kinds: the header's unique key.
    const auto order = [&](const char* name, const char* screen, const char* prefix, const char* group) {
        // Both order kinds share one line table and one header table; only name, screen, prefix
        // and settings group vary.
        DocKind o = k(name, screen, prefix, group, "djdingdan", "djddid");
        o.headerTable = "dingdan"; o.headerStates = kPosted; o.journal = false; o.openModes = {kModeNew, kModeView};
        o.states = kPosted; o.rewritable = true;
        o.numberTable = "dingdan"; o.renumber = false; o.numberTakenText = "错误:订单编号不可以重复!";
        o.noLinesText = "该订单不能没有商品信息!"; o.notFoundText = "该订单不存在!";
        // For 进货订单 this reads 进货订单录入完成!是否打印?
        o.printQuestion = QString::fromUtf8(name) + QStringLiteral("录入完成!是否打印?");
        return o;
    };
    l << order("进货订单", "CDanJinDinView", "JHD-", "jintuihuo");
    d = order("销售订单", "CDanxsdingView", "XSD-", "xiaoshou");
    // After an existing order is saved again, OnConfirm() asks the screen to close instead of
    // resetting it for a new document. 进货订单 keeps the default.
    d.closesAfterRewrite = true;
    l << d;

    // The top-up keeps its whole document in its hyczmx row.
    d = k("会员充值", "CHyczDlg", "HYCZ-", "chongzhi", QString(), QString());
    // Without line tables OnConfirm() never counts the document as lacking lines, so no
    // noLinesText is needed.
    d.headerTable = "hyczmx"; d.headerStates = kPosted; d.headerLei = "充值"; d.modal = true; d.openModes = retail; d.states = kPosted + kReversed;
    d.numberTable = "hyczmx"; d.numberTakenText = "充值流水号重复!";
    d.ledgerDirection = income; d.ledgerCode = "S005";
    // Takes away the plain grid k() gave it, as there are no lines to show.
    d.grid.clear();
    l << d;

    // Runs after every kind is in the list and fills only what is empty, so the counter, order and
    // top-up texts set above survive.
    for (DocKind& x : l) {
        if (x.numberTakenText.isEmpty())
            x.numberTakenText = QStringLiteral("错误:单据编号不可以重复!");
        if (x.notFoundText.isEmpty())
            x.notFoundText = QStringLiteral("该单据不存在!");
        // The sales screens share their switches, which one function guards.
        if (x.settingsGroup == QLatin1String("xiaoshou"))
            x.settingsRight = QStringLiteral("配置销售单据");
    }
    return l;
}
}

const QList<DocKind>& allKinds()
{
    // A function's static is built once, at the first call, even when threads race for it. Being
    // const, the list never moves its elements, so pointers to them stay valid.
    static const QList<DocKind> kinds = makeKinds();
    return kinds;
}

const DocKind* kindByName(const QString& name)
{
    // Iterates by reference, since the address returned must be that of the list's own element and
    // not of a copy. The match is on the whole name, case included.
    for (const DocKind& k : allKinds())
        if (k.name == name)
            return &k;
    // An unknown or empty name ends here, so a caller with a name from outside has to test the
    // result.
    return nullptr;
}

// Dereferenced without a test: this holds as long as makeKinds() has an entry spelled exactly like
// this. Renaming the kind there means changing it here.
const DocKind& purchaseReceipt() { return *kindByName(QStringLiteral("进货单")); }
const DocKind& purchaseReturn() { return *kindByName(QStringLiteral("退货单")); }
}
