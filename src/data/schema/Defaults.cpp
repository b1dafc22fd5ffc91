/*
 * Holds the built-in starting data of a store account as constant lists, each built on its first
 * call and handed out by reference afterwards. Apart from the units, the rows are plain aggregates
 * filled by position, so the field order of a struct and the order of its initialisers have to
 * change together. Their text is UTF-8 and is decoded where it is used, as settingDefault does
 * when it searches the settings list for one switch.
 */
#include "data/schema/Defaults.h"

#include <QStringList>

namespace schema::defaults {

namespace {
// The eight display options of the document screens.
void documentGroup(QList<Setting>& s, const char* lei)
{
    // The pointer lei is stored in each row, not its text, so it has to be a string literal or
    // live as long as the list. A changed switch here reaches all five groups that are built
    // through this function.
    s << Setting{lei, "显示商品编码", 1} << Setting{lei, "显示货号", 0} << Setting{lei, "显示商品类别", 1}
      << Setting{lei, "显示辅助类别", 0} << Setting{lei, "显示产地", 0} << Setting{lei, "显示规格", 1}
      << Setting{lei, "显示商品备注", 0} << Setting{lei, "自动记忆价格", 1};
}
}

const QList<Setting>& settings()
{
    // The lambda runs once, on the first call, even if several threads arrive together. After that
    // the list is constant, so the returned reference can be read without a lock until the process
    // ends.
    static const QList<Setting> s = [] {
        QList<Setting> l;
        documentGroup(l, "jintuihuo");
        documentGroup(l, "xiaoshou");
        // With these two the xiaoshou group has ten options. 成交价抹零 comes back under lingshou and
        // lingshoutui, so an option is identified by group and name together, not by its name
        // alone.
        l << Setting{"xiaoshou", "成交价抹零", 0} << Setting{"xiaoshou", "销售发送短信", 0};
        documentGroup(l, "diaobo");
        documentGroup(l, "pandian");
        documentGroup(l, "sunyi");
        // lingshou is written out instead of going through documentGroup: it has no 显示商品备注 or
        // 自动记忆价格, and 显示规格 stands before 显示产地.
        l << Setting{"lingshou", "显示商品编码", 1} << Setting{"lingshou", "显示货号", 0}
          << Setting{"lingshou", "显示商品类别", 1} << Setting{"lingshou", "显示辅助类别", 0}
          << Setting{"lingshou", "显示规格", 1} << Setting{"lingshou", "显示产地", 0}
          << Setting{"lingshou", "允许修改销售门店", 0} << Setting{"lingshou", "允许修改成交价", 1}
          << Setting{"lingshou", "允许修改折扣", 1} << Setting{"lingshou", "直接结存过账", 1}
          << Setting{"lingshou", "开票打开钱箱", 0} << Setting{"lingshou", "允许自动修改总折扣", 1}
          << Setting{"lingshou", "成交价抹零", 0} << Setting{"lingshou", "会员发送短信", 0};
        // lingshoutui has no display options, and 允许修改退货价 takes the place of the 允许修改成交价 that
        // lingshou has.
        l << Setting{"lingshoutui", "允许修改销售门店", 0} << Setting{"lingshoutui", "允许修改退货价", 1}
          << Setting{"lingshoutui", "允许修改折扣", 1} << Setting{"lingshoutui", "凭收银小票予以退货", 0}
          << Setting{"lingshoutui", "开票打开钱箱", 0} << Setting{"lingshoutui", "允许自动修改总折扣", 1}
          << Setting{"lingshoutui", "成交价抹零", 0};
        // Receipt options start off: restoring the receipt defaults switches
        // the whole group off, so a new account starts the same way.
        l << Setting{"xiaopiao", "商品标题显示编码", 0} << Setting{"xiaopiao", "商品标题显示货号", 0}
          << Setting{"xiaopiao", "商品标题显示辅助类别", 0} << Setting{"xiaopiao", "显示会员信息", 0}
          << Setting{"xiaopiao", "商品标题显示类别", 0};
        l << Setting{"chongzhi", "充值发送短信", 0} << Setting{"duihuan", "兑换发送短信", 0};
        // Readers other than the product dialog take this group by position.
        l << Setting{"shangpin", "商品编码", 1} << Setting{"shangpin", "货号", 1} << Setting{"shangpin", "辅助类别", 1}
          << Setting{"shangpin", "规格", 1} << Setting{"shangpin", "零售价", 1} << Setting{"shangpin", "折扣", 1}
          << Setting{"shangpin", "会员价", 1} << Setting{"shangpin", "批发价", 1};
        return l;
    }();
    return s;
}

// The three numbers are cha, dayin and caozuo. Each position holds its own level (1, 2, 3) or 0
// where the function does not offer it: 单据流水 with 1, 2, 0 offers the first two, 期初开账 with 0, 0, 3
// just the last. A new row has to keep a level in its own position.
const QList<Function>& functions()
{
    // Screens that change data offer 3; lists and reports 1 and 2; commands
    // that are opened at level 3 offer 3 only.
    static const QList<Function> f = {
        {"基本信息", "商品信息", 1, 2, 3},       {"基本信息", "商品类别设置", 1, 0, 3},
        {"基本信息", "单位信息", 1, 2, 3},       {"基本信息", "客户信息", 1, 2, 3},
        {"基本信息", "员工信息", 1, 2, 3},       {"基本信息", "仓库信息", 1, 2, 3},
        {"基本信息", "门店信息", 1, 2, 3},       {"基本信息", "收入科目", 1, 2, 3},
        {"基本信息", "支出科目", 1, 2, 3},       {"期初数据", "期初商品库存", 1, 2, 3},
        {"期初数据", "期初应收应付", 1, 2, 3},   {"期初数据", "期初收入信息", 1, 2, 3},
        {"期初数据", "期初支出信息", 1, 2, 3},   {"期初数据", "期初开账", 0, 0, 3},
        {"业务单据", "进货单", 1, 2, 3},         {"业务单据", "退货单", 1, 2, 3},
        {"业务单据", "销售单", 1, 2, 3},         {"业务单据", "销售退货单", 1, 2, 3},
        {"业务单据", "销售换货单", 1, 2, 3},     {"业务单据", "零售单", 1, 2, 3},
        {"业务单据", "零售退货单", 1, 2, 3},     {"业务单据", "调拨单", 1, 2, 3},
        {"业务单据", "盘点单", 1, 2, 3},         {"业务单据", "报损单", 1, 2, 3},
        {"业务单据", "报溢单", 1, 2, 3},         {"业务单据", "付款单", 1, 2, 3},
        {"业务单据", "收款单", 1, 2, 3},         {"业务单据", "进货订单", 1, 2, 3},
        {"业务单据", "销售订单", 1, 2, 3},       {"单据管理", "单据流水", 1, 2, 0},
        {"单据管理", "单据红冲", 0, 0, 3},       {"单据管理", "单据草稿", 1, 0, 3},
        {"单据管理", "单据模板", 1, 0, 3},       {"单据管理", "单据零售结存", 1, 2, 3},
        {"单据管理", "进货订单查询", 1, 2, 3},   {"单据管理", "销售订单查询", 1, 2, 3},
        {"单据管理", "配置销售单据", 0, 0, 3},   {"库存报表", "库存状况", 1, 2, 0},
        {"库存报表", "库存阶段汇总", 1, 2, 0},   {"库存报表", "库存分类汇总", 1, 2, 0},
        {"库存报表", "库存报警", 1, 2, 0},       {"库存报表", "库存变动明细", 1, 2, 0},
        {"库存报表", "库存盘点", 1, 2, 0},       {"销售报表", "商品销售状况", 1, 2, 0},
        {"销售报表", "单位客户销售状况", 1, 2, 0}, {"销售报表", "商品销售明细", 1, 2, 0},
        {"销售报表", "商品销售利润分析", 1, 2, 0}, {"销售报表", "商品销售按月分析", 1, 2, 0},
        {"销售报表", "销售业绩", 1, 2, 0},       {"财务管理", "财务明细账本", 1, 2, 0},
        {"财务管理", "财务往来明细", 1, 2, 0},   {"财务管理", "财务收支利润表", 1, 2, 0},
        {"会员管理", "会员信息", 1, 2, 3},       {"会员管理", "会员卡类型", 1, 2, 3},
        {"会员管理", "会员充值", 1, 2, 3},       {"会员管理", "会员充值消费明细", 1, 2, 0},
        {"会员管理", "会员消费明细", 1, 2, 0},   {"会员管理", "会员积分处理", 1, 2, 3},
        {"会员管理", "会员积分处理明细", 1, 2, 0}, {"短信平台", "发送短信", 1, 0, 3},
        {"短信平台", "短信模板", 1, 0, 3},       {"短信平台", "服务中心", 1, 0, 0},
        {"系统维护", "修改密码", 0, 0, 3},       {"系统维护", "更换操作员", 0, 0, 3},
        {"系统维护", "收银小票设置", 0, 0, 3},   {"系统维护", "用户登录日志", 1, 2, 0},
        {"系统维护", "期末扎帐", 0, 0, 3},       {"系统维护", "扎帐列表", 1, 0, 3},
    };
    return f;
}

// The last number is moren, which is 0 for S007 and Z006 and 1 for the other rows. shuxing is 应收
// or 应付 except for S004 (还款), Z004 (付款) and the two 冲账 accounts, which carry their own name there.
const QList<Account>& accounts()
{
    // S001..S005 and Z001..Z003 are booked by postings without asking; they
    // and the settlement accounts are default accounts that cannot be deleted.
    static const QList<Account> a = {
        {"收入", "S001", "销售收入", "应收", 1},     {"收入", "S002", "库存盘盈", "应收", 1},
        {"收入", "S003", "进货退货", "应收", 1},     {"收入", "S004", "客户还款", "还款", 1},
        {"收入", "S005", "会员充值", "应收", 1},     {"收入", "S006", "收入冲账", "收入冲账", 1},
        {"收入", "S007", "其他收入", "应收", 0},     {"支出", "Z001", "销售退货", "应付", 1},
        {"支出", "Z002", "库存盘亏", "应付", 1},     {"支出", "Z003", "进货支出", "应付", 1},
        {"支出", "Z004", "支付欠款", "付款", 1},     {"支出", "Z005", "支出冲账", "支出冲账", 1},
        {"支出", "Z006", "其他支出", "应付", 0},
    };
    return a;
}

const QList<SmsTemplate>& smsTemplates()
{
    // The names in braces are plain text here and nothing in this list fills them in, so code that
    // replaces them has to use exactly these spellings. The first text is two adjacent literals
    // joined into one neirong; a comma between them would make a third field.
    static const QList<SmsTemplate> t = {
        {"会员消费", "尊敬的{客户}:您于{时间}消费{消费金额}元,卡内余额{现有余额}元,本次获得积分{获得积分},"
                     "累计积分{累计积分}。感谢您的惠顾!"},
        {"销售发货", "尊敬的{客户}:您于{时间}订购的{商品}已经发货,请注意查收。"},
        {"会员充值", "尊敬的{客户}:您于{时间}充值{充值金额}元,实收现金{现金}元,卡内现有金额{现有金额}元。"},
        {"积分兑换", "尊敬的{客户}:您于{时间}使用{兑换积分}积分兑换了{礼品},剩余积分{剩余积分}。"},
    };
    return t;
}

const QList<Receipt>& receipts()
{
    // After daxiao2 come fifteen captions and then beizhu, all const char*. A caption left out
    // would therefore compile, move the later ones up by one field and leave beizhu null. The two
    // rows differ in lei, title, ssjine (应收 or 应退), skjine (实收 or 实退) and beizhu.
    static const QList<Receipt> r = {
        {"销售", "欢迎光临", "Noto Sans CJK SC", 120, "Noto Sans CJK SC", 96, "单号:", "收银:", "付款方式:",
         "时间:", "品名", "数量", "金额", "折让:", "应收:", "实收:", "找零:", "会员卡号:", "会员姓名:",
         "本次消费:", "累计积分:", "谢谢惠顾,欢迎再次光临!"},
        {"退货", "退货凭证", "Noto Sans CJK SC", 120, "Noto Sans CJK SC", 96, "单号:", "收银:", "付款方式:",
         "时间:", "品名", "数量", "金额", "折让:", "应退:", "实退:", "找零:", "会员卡号:", "会员姓名:",
         "本次消费:", "累计积分:", "请妥善保管退货凭证。"},
    };
    return r;
}

// These entries are QString already, unlike the const char* rows of the other lists, so a caller
// needs no decoding.
const QStringList& units()
{
    static const QStringList u = {
        QStringLiteral("个"), QStringLiteral("件"), QStringLiteral("台"), QStringLiteral("套"),
        QStringLiteral("只"), QStringLiteral("箱"), QStringLiteral("盒"), QStringLiteral("包"),
        QStringLiteral("瓶"), QStringLiteral("袋"), QStringLiteral("双"), QStringLiteral("条"),
        QStringLiteral("支"), QStringLiteral("本"), QStringLiteral("张"), QStringLiteral("千克"),
        QStringLiteral("克"), QStringLiteral("斤"), QStringLiteral("米"), QStringLiteral("升"),
    };
    return u;
}

QString cashPayment() { return QStringLiteral("现金付款"); }

int settingDefault(const QString& lei, const QString& ming)
{
    // A linear search that decodes both names of a row to compare them; the first match wins, so a
    // second row with the same group and name would have no effect here. For example xiaoshou with
    // 显示货号 gives 0.
    for (const Setting& s : settings())
        if (lei == QString::fromUtf8(s.lei) && ming == QString::fromUtf8(s.ming))
            return s.canshu;
    // Kept apart from 0, which means the option exists and is off: jintuihuo with 成交价抹零 ends here,
    // since that group has no such row. A caller has to test for -1 before using the result as a
    // switch.
    return -1;
}
}
