#include "documents/DocKind.h"

namespace doc {
namespace {
QList<DocKind> makeKinds()
{
    const QStringList editable{kModeNew, kModeView, kModeReversed, kModeDraft};
    const QStringList withTemplates{kModeNew, kModeView, kModeReversed, kModeDraft, kModeTemplate};
    const QStringList retail{kModeNew, kModeView, kModeReversed};
    const QString allStates = kPosted + kReversed + kDraft + kTemplate;
    const QString noTemplates = kPosted + kReversed + kDraft;
    const QString income = QStringLiteral("收入"), expense = QStringLiteral("支出");
    using S = StockEffect;

    auto k = [](QString name, QString screen, QString prefix, QString group, QString lines, QString key) {
        DocKind d;
        d.name = std::move(name);
        d.screen = std::move(screen);
        d.prefix = std::move(prefix);
        d.settingsGroup = std::move(group);
        d.lineTable = std::move(lines);
        d.lineKey = std::move(key);
        d.printKey = d.lineTable;
        return d;
    };
    QList<DocKind> l;

    DocKind d = k("进货单", "CDanJinView", "JH-", "jintuihuo", "djjintui", "djjtid");
    d.goodsNoun = "进货"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = expense; d.ledgerCode = "Z003"; d.stock = S::In;
    d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = +1;
    l << d;

    d = k("退货单", "CDanTuiView", "TH-", "jintuihuo", "djjintui", "djjtid");
    d.goodsNoun = "退货"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.ledgerCode = "S003"; d.stock = S::Out;
    d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = -1;
    l << d;

    d = k("销售单", "CDanxsView", "XS-", "xiaoshou", "djxiaoshou", "djxsid");
    d.goodsNoun = "销售"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Out;
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1; d.performanceSign = +1;
    l << d;

    d = k("销售退货单", "CDanxsTuiView", "XST-", "xiaoshou", "djxiaoshoutui", "djstid");
    d.goodsNoun = "退货"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = expense; d.ledgerCode = "Z001"; d.stock = S::In;
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = -1; d.performanceSign = -1;
    l << d;

    d = k("销售换货单", "CDanXsHuanView", "XSH-", "xiaoshou", "djxshuant", "djxhtid");
    d.headerTable = "djxshuan"; d.goodsNoun = "换货"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Exchange;
    d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1; d.performanceSign = +1;
    l << d;

    d = k("零售单", "CDanlinshouDlg", "LS-", "lingshou", "djlinshou", "djlsid");
    d.headerTable = "djlinshoujc"; d.goodsNoun = "零售"; d.openModes = retail + QStringList{kModeUnsettled};
    d.states = kPosted + kReversed + kUnsettled;
    d.ledgerDirection = income; d.ledgerCode = "S001"; d.stock = S::Out; d.performanceSign = +1;
    l << d;

    d = k("零售退货单", "CDanlinshouTuiDlg", "LST-", "lingshoutui", "djlinshoutui", "djltid");
    d.goodsNoun = "退货"; d.openModes = retail; d.states = kPosted + kReversed;
    d.ledgerDirection = expense; d.ledgerCode = "Z001"; d.stock = S::In; d.performanceSign = -1;
    l << d;

    d = k("调拨单", "CDiaoboDanView", "DB-", "diaobo", "djdiaobo", "djdbid");
    d.goodsNoun = "调拨"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.stock = S::Transfer;
    l << d;

    d = k("盘点单", "CDanpandianView", "PD-", "pandian", "djpandian", "djpdid");
    d.headerTable = "pandian"; d.goodsNoun = "盘点"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.stock = S::Count;  // ledger S002 or Z002 by the sign of the difference
    l << d;

    d = k("报损单", "CBaosunDanView", "BS-", "sunyi", "djbsby", "djbsid");
    d.goodsNoun = "报损"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = expense; d.ledgerCode = "Z002"; d.stock = S::Out;
    l << d;

    d = k("报溢单", "CDanBaoyiView", "BY-", "sunyi", "djbsby", "djbsid");
    d.goodsNoun = "报溢"; d.drafts = true; d.openModes = editable; d.states = noTemplates;
    d.ledgerDirection = income; d.ledgerCode = "S002"; d.stock = S::In;
    l << d;

    // Payments and receipts write one ledger row per line, with the line's code.
    d = k("付款单", "CDanfkView", "FK-", QString(), "djkuan", "djkid");
    d.goodsNoun = "付款"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = expense; d.partnerBooked = "yfu"; d.partnerPaid = "yfud"; d.partnerSign = +1;
    l << d;

    d = k("收款单", "CDanskView", "SK-", QString(), "djkuan", "djkid");
    d.goodsNoun = "收款"; d.drafts = d.templates = true; d.openModes = withTemplates; d.states = allStates;
    d.ledgerDirection = income; d.partnerBooked = "yshou"; d.partnerPaid = "yshoud"; d.partnerSign = +1;
    l << d;

    d = k("进货订单", "CDanJinDinView", "JHD-", "jintuihuo", "djdingdan", "djddid");
    d.headerTable = "dingdan"; d.goodsNoun = "订货"; d.journal = false; d.openModes = {kModeNew, kModeView};
    l << d;

    d = k("销售订单", "CDanxsdingView", "XSD-", "xiaoshou", "djdingdan", "djddid");
    d.headerTable = "dingdan"; d.goodsNoun = "订货"; d.journal = false; d.openModes = {kModeNew, kModeView};
    l << d;

    d = k("会员充值", "CHyczDlg", "HYCZ-", "chongzhi", "hyczmx", "hyczid");
    d.openModes = retail; d.ledgerDirection = income; d.ledgerCode = "S005";
    d.printKey.clear();
    l << d;
    return l;
}
}

const QList<DocKind>& allKinds()
{
    static const QList<DocKind> kinds = makeKinds();
    return kinds;
}

const DocKind* kindByName(const QString& name)
{
    for (const DocKind& k : allKinds())
        if (k.name == name)
            return &k;
    return nullptr;
}

const DocKind& purchaseReceipt() { return *kindByName(QStringLiteral("进货单")); }
}
