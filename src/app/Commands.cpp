/*
 * Holds one constant table of command rows and the three ways the rest of the program uses it:
 * lookup by id, the list of toolbar ids, and the test of whether a command may run now. The table
 * is built once, and the lookup index points into it, so a row found by id is the same object a
 * menu walk over the table sees. Permission is decided from the row's right, level and guard
 * together with the list of open views in theApp. Nothing here opens a screen; a caller finds a
 * row, passes it to the gate and acts on it only when the answer is true.
 */
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"

#include <QHash>

namespace commands {

// Builds the table on the first call and hands out a reference to that same list afterwards. It
// has to stay a function-local static that is never modified: find() keeps raw pointers to its
// elements, and a rebuilt or reallocated list would leave them dangling. Row order matters as
// well, because it is the menu order, so a new command goes beside its menu neighbours, and one
// without a menu item goes at the end.
const QList<Command>& all()
{
    // Rows are positional: id, menu, submenu, caption, keys, right, level, guard, findDocKind,
    // opens, shell, separatorBefore. Neighbouring fields share types, so swapped strings or the
    // two closing booleans still compile. The right is not always the caption: OnOpenDingdanJin
    // shows 进货订单 but tests 进货订单查询, while OnOpenDanJinDin tests 进货订单 itself. Rows with an empty
    // right carry level 0, which is then not looked at. Only the two order documents fill
    // findDocKind. The class name is not a key either, since CSpMingxiView stands in two rows, one
    // tested at level 1 and one without a test.
    static const QList<Command> table = {
        {cmd::OnOpenQcKucun, QStringLiteral("期初建账"), QString(), QStringLiteral("期初库存信息"), {}, QStringLiteral("期初商品库存"), 1, Guard::None, QString(), "CQcKucunView", false, false},
        {cmd::OnOpenQcdanwei, QStringLiteral("期初建账"), QString(), QStringLiteral("期初应收应付"), {}, QStringLiteral("期初应收应付"), 1, Guard::None, QString(), "CQcdanweiView", false, false},
        {cmd::OnOpenQcshoukemu, QStringLiteral("期初建账"), QString(), QStringLiteral("期初收入信息"), {}, QStringLiteral("期初收入信息"), 1, Guard::None, QString(), "CQcshoukemuView", false, false},
        {cmd::OnOpenQcfukemu, QStringLiteral("期初建账"), QString(), QStringLiteral("期初支出信息"), {}, QStringLiteral("期初支出信息"), 1, Guard::None, QString(), "CQcfukemuView", false, false},
        {cmd::OnOpenKaizhang, QStringLiteral("期初建账"), QString(), QStringLiteral("期初开账"), {}, QStringLiteral("期初开账"), 3, Guard::None, QString(), "CKaizhangDlg", false, true},
        {cmd::OnOpenShangpin, QStringLiteral("基本信息"), QString(), QStringLiteral("商品信息"), {QStringLiteral("Ctrl+S")}, QStringLiteral("商品信息"), 1, Guard::None, QString(), "CShangpinView", false, false},
        {cmd::OnOpenShangdian, QStringLiteral("基本信息"), QString(), QStringLiteral("店面(公司)信息"), {QStringLiteral("Ctrl+D")}, QStringLiteral("门店信息"), 1, Guard::None, QString(), "CShangdianView", false, false},
        {cmd::OnOpenKehu, QStringLiteral("基本信息"), QString(), QStringLiteral("客户信息"), {QStringLiteral("Shift+Q")}, QStringLiteral("客户信息"), 1, Guard::None, QString(), "CKehuView", false, false},
        {cmd::OnOpenDanwei, QStringLiteral("基本信息"), QString(), QStringLiteral("单位信息"), {QStringLiteral("Ctrl+Q")}, QStringLiteral("单位信息"), 1, Guard::None, QString(), "CDanweiView", false, false},
        {cmd::OnOpenYuangong, QStringLiteral("基本信息"), QString(), QStringLiteral("员工信息"), {QStringLiteral("Ctrl+E")}, QStringLiteral("员工信息"), 1, Guard::None, QString(), "CYuangongView", false, false},
        {cmd::OnOpenCangku, QStringLiteral("基本信息"), QString(), QStringLiteral("仓库信息"), {QStringLiteral("Ctrl+K")}, QStringLiteral("仓库信息"), 1, Guard::None, QString(), "CCangkuView", false, false},
        {cmd::OnOpenKemuShouru, QStringLiteral("基本信息"), QString(), QStringLiteral("收入科目"), {QStringLiteral("Ctrl+U")}, QStringLiteral("收入科目"), 1, Guard::None, QString(), "CKemuShouruView", false, false},
        {cmd::OnOpenKemuZhichu, QStringLiteral("基本信息"), QString(), QStringLiteral("支出科目"), {QStringLiteral("Ctrl+F")}, QStringLiteral("支出科目"), 1, Guard::None, QString(), "CKemuZhichuView", false, false},
        {cmd::OnOpenDanLiushui, QStringLiteral("业务单据"), QString(), QStringLiteral("单据流水"), {QStringLiteral("Ctrl+Alt+L")}, QStringLiteral("单据流水"), 1, Guard::None, QString(), "CDanLiushuiView", false, false},
        {cmd::OnOpenDanjuCaogao, QStringLiteral("业务单据"), QString(), QStringLiteral("单据草稿"), {QStringLiteral("Ctrl+Alt+C")}, QStringLiteral("单据草稿"), 1, Guard::None, QString(), "CDanjuCaogaoView", false, false},
        {cmd::OnOpenDanjuMoban, QStringLiteral("业务单据"), QString(), QStringLiteral("单据模板"), {QStringLiteral("Ctrl+Shift+M")}, QStringLiteral("单据模板"), 1, Guard::None, QString(), "CDanjuMobanView", false, false},
        {cmd::OnOpenDanJinDin, QStringLiteral("业务单据"), QString(), QStringLiteral("进货订单"), {QStringLiteral("Alt+D")}, QStringLiteral("进货订单"), 1, Guard::None, QStringLiteral("进货订单"), "CDanJinDinView", false, false},
        {cmd::OnOpenDanJin, QStringLiteral("业务单据"), QString(), QStringLiteral("进货单"), {QStringLiteral("Ctrl+J")}, QStringLiteral("进货单"), 1, Guard::None, QString(), "CDanJinView", false, false},
        {cmd::OnOpenDanTui, QStringLiteral("业务单据"), QString(), QStringLiteral("退货单"), {QStringLiteral("Ctrl+T")}, QStringLiteral("退货单"), 1, Guard::None, QString(), "CDanTuiView", false, false},
        {cmd::OnOpenDiaoboDan, QStringLiteral("业务单据"), QString(), QStringLiteral("调拨单"), {QStringLiteral("Ctrl+B")}, QStringLiteral("调拨单"), 1, Guard::None, QString(), "CDiaoboDanView", false, false},
        {cmd::OnOpenBaosunDan, QStringLiteral("业务单据"), QString(), QStringLiteral("报损单"), {QStringLiteral("Alt+M")}, QStringLiteral("报损单"), 1, Guard::None, QString(), "CBaosunDanView", false, false},
        {cmd::OnOpenDanBaoyi, QStringLiteral("业务单据"), QString(), QStringLiteral("报溢单"), {QStringLiteral("Alt+N")}, QStringLiteral("报溢单"), 1, Guard::None, QString(), "CDanBaoyiView", false, false},
        {cmd::OnOpenDanpandian, QStringLiteral("业务单据"), QString(), QStringLiteral("盘点单"), {QStringLiteral("Alt+P"), QStringLiteral("Alt+Return")}, QStringLiteral("盘点单"), 1, Guard::None, QString(), "CDanpandianView", false, false},
        {cmd::OnOpenDanlinshou, QStringLiteral("业务单据"), QString(), QStringLiteral("零售单"), {QStringLiteral("Ctrl+L")}, QStringLiteral("零售单"), 1, Guard::None, QString(), "CDanlinshouDlg", false, false},
        {cmd::OnOpenDanlinshouJc, QStringLiteral("业务单据"), QString(), QStringLiteral("零售结存"), {QStringLiteral("Shift+L")}, QStringLiteral("单据零售结存"), 1, Guard::None, QString(), "CDanlinshouJcView", false, false},
        {cmd::OnOpenDanxsding, QStringLiteral("业务单据"), QString(), QStringLiteral("销售订单"), {QStringLiteral("Alt+Z")}, QStringLiteral("销售订单"), 1, Guard::None, QStringLiteral("销售订单"), "CDanxsdingView", false, false},
        {cmd::OnOpenDanxs, QStringLiteral("业务单据"), QString(), QStringLiteral("销售单"), {QStringLiteral("Ctrl+M")}, QStringLiteral("销售单"), 1, Guard::None, QString(), "CDanxsView", false, false},
        {cmd::OnOpenDanlinshouTui, QStringLiteral("业务单据"), QString(), QStringLiteral("零售退货单"), {QStringLiteral("Alt+L")}, QStringLiteral("零售退货单"), 1, Guard::None, QString(), "CDanlinshouTuiDlg", false, false},
        {cmd::OnOpenDanxsTui, QStringLiteral("业务单据"), QString(), QStringLiteral("销售退货单"), {QStringLiteral("Alt+Q")}, QStringLiteral("销售退货单"), 1, Guard::None, QString(), "CDanxsTuiView", false, false},
        {cmd::OnOpenDanXsHuan, QStringLiteral("业务单据"), QString(), QStringLiteral("销售换货单"), {QStringLiteral("Ctrl+H")}, QStringLiteral("销售换货单"), 1, Guard::None, QString(), "CDanXsHuanView", false, false},
        {cmd::OnOpenDansk, QStringLiteral("业务单据"), QString(), QStringLiteral("收款单"), {QStringLiteral("Ctrl+4")}, QStringLiteral("收款单"), 1, Guard::None, QString(), "CDanskView", false, false},
        {cmd::OnOpenDanfk, QStringLiteral("业务单据"), QString(), QStringLiteral("付款单"), {QStringLiteral("Ctrl+5")}, QStringLiteral("付款单"), 1, Guard::None, QString(), "CDanfkView", false, false},
        {cmd::OnOpenKucun, QStringLiteral("数据查询"), QStringLiteral("库存查询"), QStringLiteral("库存状况"), {QStringLiteral("Ctrl+Alt+K")}, QStringLiteral("库存状况"), 1, Guard::None, QString(), "CKucunView", false, false},
        {cmd::OnOpenSpMingxi, QStringLiteral("数据查询"), QStringLiteral("库存查询"), QStringLiteral("库存变动明细"), {}, QStringLiteral("库存变动明细"), 1, Guard::None, QString(), "CSpMingxiView", false, false},
        {cmd::OnOpenKucunfenleiHz, QStringLiteral("数据查询"), QStringLiteral("库存查询"), QStringLiteral("库存阶段汇总"), {}, QStringLiteral("库存阶段汇总"), 1, Guard::None, QString(), "CKucunfenleiHzView", false, false},
        {cmd::OnOpenPandian, QStringLiteral("数据查询"), QStringLiteral("库存查询"), QStringLiteral("库存盘点"), {}, QStringLiteral("库存盘点"), 1, Guard::None, QString(), "CPandianView", false, false},
        {cmd::OnOpenKucunbj, QStringLiteral("数据查询"), QStringLiteral("库存查询"), QStringLiteral("库存报警"), {}, QStringLiteral("库存报警"), 1, Guard::None, QString(), "CKucunbjView", false, false},
        {cmd::OnOpenSpxs, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("商品销售状况"), {}, QStringLiteral("商品销售状况"), 1, Guard::None, QString(), "CSpxsView", false, false},
        {cmd::OnOpenSpxsmx, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("商品销售明细"), {}, QStringLiteral("商品销售明细"), 1, Guard::None, QString(), "CSpxsmxView", false, false},
        {cmd::OnOpenSpxslr, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("商品销售利润分析"), {}, QStringLiteral("商品销售利润分析"), 1, Guard::None, QString(), "CSpxslrView", false, false},
        {cmd::OnOpenSpxsyue, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("商品销售按月分析"), {}, QStringLiteral("商品销售按月分析"), 1, Guard::None, QString(), "CSpxsyueView", false, false},
        {cmd::OnOpenSpxsdw, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("单位(客户)销售状况"), {}, QStringLiteral("单位客户销售状况"), 1, Guard::None, QString(), "CSpxsdwView", false, false},
        {cmd::OnOpenSpxsyeji, QStringLiteral("数据查询"), QStringLiteral("销售查询"), QStringLiteral("销售业绩"), {}, QStringLiteral("销售业绩"), 1, Guard::None, QString(), "CSpxsyejiView", false, false},
        {cmd::OnOpenDingdanJin, QStringLiteral("数据查询"), QStringLiteral("订单查询"), QStringLiteral("进货订单"), {}, QStringLiteral("进货订单查询"), 1, Guard::None, QString(), "CDingdanJinView", false, false},
        {cmd::OnOpenDingdanXs, QStringLiteral("数据查询"), QStringLiteral("订单查询"), QStringLiteral("销售订单"), {}, QStringLiteral("销售订单查询"), 1, Guard::None, QString(), "CDingdanXsView", false, false},
        {cmd::OnOpenCwmingxi, QStringLiteral("数据查询"), QString(), QStringLiteral("财务收支利润表"), {}, QStringLiteral("财务收支利润表"), 1, Guard::None, QString(), "CCwmingxiView", false, false},
        {cmd::OnOpenHylei, QStringLiteral("会员管理"), QString(), QStringLiteral("会员卡类型设置"), {}, QStringLiteral("会员卡类型"), 1, Guard::None, QString(), "CHyleiView", false, false},
        {cmd::OnOpenHyxinxi, QStringLiteral("会员管理"), QString(), QStringLiteral("会员信息管理"), {}, QStringLiteral("会员信息"), 1, Guard::None, QString(), "CHyxinxiView", false, false},
        {cmd::OnOpenHyxfmx, QStringLiteral("会员管理"), QString(), QStringLiteral("会员消费明细"), {}, QStringLiteral("会员消费明细"), 1, Guard::None, QString(), "CHyxfmxView", false, false},
        {cmd::OnOpenHycz, QStringLiteral("会员管理"), QString(), QStringLiteral("会员充值"), {}, QString(), 0, Guard::None, QString(), "CHyczDlg", false, false},
        {cmd::OnOpenHyczMx, QStringLiteral("会员管理"), QString(), QStringLiteral("会员充值消费明细"), {}, QStringLiteral("会员充值消费明细"), 1, Guard::None, QString(), "CHyczMxView", false, false},
        {cmd::OnOpenDxpt, QStringLiteral("短信平台"), QString(), QStringLiteral("短信服务中心"), {}, QString(), 0, Guard::None, QString(), "CDxptDlg", false, false},
        {cmd::OnOpenDxmoban, QStringLiteral("短信平台"), QString(), QStringLiteral("短信模板"), {}, QStringLiteral("短信模板"), 1, Guard::None, QString(), "CDxmobanView", false, false},
        {cmd::OnOpenFaDuanxin, QStringLiteral("短信平台"), QString(), QStringLiteral("发送短信"), {}, QString(), 0, Guard::None, QString(), "CFaDuanxinDlg", false, false},
        {cmd::OnOpenZhazhang, QStringLiteral("期末结账"), QString(), QStringLiteral("期末扎帐"), {}, QStringLiteral("期末扎帐"), 3, Guard::NoScreensOpen, QString(), "CZhazhangDlg", false, false},
        {cmd::OnOpenZhazhangList, QStringLiteral("期末结账"), QString(), QStringLiteral("扎帐列表"), {}, QStringLiteral("扎帐列表"), 1, Guard::None, QString(), "CZhazhangListDlg", false, false},
        {cmd::OnOpenServiceCenter, QStringLiteral("系统维护"), QString(), QStringLiteral("用户服务中心"), {}, QString(), 0, Guard::None, QString(), "", true, false},
        {cmd::OnOpenSjkhd, QStringLiteral("系统维护"), QString(), QStringLiteral("微信客户端"), {}, QString(), 0, Guard::None, QString(), "CSjkhdDlg", false, false},
        {cmd::OnChangeOperator, QStringLiteral("系统维护"), QString(), QStringLiteral("更换操作员"), {QStringLiteral("Ctrl+O")}, QStringLiteral("更换操作员"), 3, Guard::NoScreensOpen, QString(), "", true, false},
        {cmd::OnOpenMima, QStringLiteral("系统维护"), QString(), QStringLiteral("修改密码"), {QStringLiteral("Ctrl+Alt+M")}, QStringLiteral("修改密码"), 3, Guard::None, QString(), "CMimaDlg", false, false},
        {cmd::OnOpenChushihua, QStringLiteral("系统维护"), QString(), QStringLiteral("系统初始化"), {}, QString(), 0, Guard::AdminOnly, QString(), "CChushihuaDlg", false, false},
        {cmd::OnRestoreDefaults, QStringLiteral("系统维护"), QString(), QStringLiteral("恢复默认设置"), {}, QString(), 0, Guard::AdminOnly, QString(), "", true, false},
        {cmd::OnOpenXiaopiao, QStringLiteral("系统维护"), QString(), QStringLiteral("小票设置"), {}, QStringLiteral("收银小票设置"), 3, Guard::None, QString(), "CXiaopiaoDlg", false, false},
        {cmd::OnOpenQuanxian, QStringLiteral("系统维护"), QString(), QStringLiteral("用户权限配置"), {}, QString(), 0, Guard::None, QString(), "CQuanxianDlg", false, false},
        {cmd::OnOpenDlrizhi, QStringLiteral("系统维护"), QString(), QStringLiteral("用户登录日志"), {}, QStringLiteral("用户登录日志"), 1, Guard::None, QString(), "CDlrizhiView", false, false},
        {cmd::OnOpenDaoru60, QStringLiteral("系统维护"), QString(), QStringLiteral("导入6.0商店版数据"), {}, QString(), 0, Guard::AdminOnly | Guard::NoScreensOpen, QString(), "CDaoru60Dlg", false, false},
        {cmd::OnExitSystem, QStringLiteral("系统维护"), QString(), QStringLiteral("退出系统"), {QStringLiteral("Alt+X")}, QString(), 0, Guard::None, QString(), "", true, false},
        {cmd::OnAppAbout, QStringLiteral("帮助(&H)"), QString(), QStringLiteral("关于Tavrin云店(&A)..."), {}, QString(), 0, Guard::None, QString(), "CAboutDlg", true, false},
        {cmd::OnCheckUpgrade, QStringLiteral("帮助(&H)"), QString(), QStringLiteral("版本升级"), {}, QString(), 0, Guard::None, QString(), "", false, false},
        {cmd::OnOnlineHelp, QStringLiteral("帮助(&H)"), QString(), QStringLiteral("在线帮助"), {QStringLiteral("F1")}, QString(), 0, Guard::None, QString(), "", true, false},
        {cmd::OpenPrintView, QString(), QString(), QString(), {}, QString(), 0, Guard::None, QString(), "CPrintView", false, false},
        {cmd::OpenSpMingxiView, QString(), QString(), QString(), {}, QString(), 0, Guard::None, QString(), "CSpMingxiView", false, false},
        {cmd::OpenHyjifenChuliMxView, QString(), QString(), QString(), {}, QString(), 0, Guard::None, QString(), "CHyjifenChuliMxView", false, false},
        {cmd::OnOpenCwMingxiList, QString(), QString(), QString(), {}, QStringLiteral("财务明细账本"), 1, Guard::None, QString(), "CCwMingxiListView", false, false},
        {cmd::OnOpenCwwlmx, QString(), QString(), QString(), {}, QStringLiteral("财务往来明细"), 1, Guard::None, QString(), "CCwwlmxView", false, false},
        {cmd::OnOpenPandianMx, QString(), QString(), QString(), {}, QStringLiteral("库存盘点"), 1, Guard::None, QString(), "CPandianMxView", false, false},
        {cmd::OpenSupportForum, QString(), QString(), QString(), {}, QString(), 0, Guard::None, QString(), "", true, false},
    };
    return table;
}

// Looks a command up by its exact, case-sensitive id and returns a pointer into the table, or
// nullptr when no row has that id, so the result needs a check before it is passed to gate(),
// which takes a reference. The pointer is not owned by the caller and stays valid as long as the
// table does, that is until static objects are destroyed at exit.
const Command* find(const QString& id)
{
    // The index is filled once, on the first lookup, by a lambda run as the static's initialiser;
    // later calls go straight to the hash. Because all() finishes building its own static inside
    // this initialiser, the table is complete before the index is, and at exit it is destroyed
    // after it, so the stored pointers do not outlive their rows.
    static const QHash<QString, const Command*> byId = [] {
        QHash<QString, const Command*> h;
        // The loop variable must remain a reference: with a copy, the address taken below would be
        // that of a temporary that dies at the end of each pass. Ids need to be unique, because
        // inserting a key again replaces its value and the earlier row could no longer be found by
        // id, though it would still be in the table.
        for (const Command& c : all())
            h.insert(QString::fromLatin1(c.id), &c);
        return h;
    }();
    // Using value() with a default keeps an unknown id from adding an entry, and gives the caller
    // a null pointer to test instead of an empty command.
    return byId.value(id, nullptr);
}

// Returns ids rather than rows, so each one has to be resolved through find() to get its caption,
// right and guard. A fresh list is made on every call, and a caller may change its copy without
// affecting others.
QStringList toolbar()
{
    // The sequence is independent of the table: OnOpenKehu comes fifth here, after OnOpenSpxs,
    // although its row stands far earlier. Each id listed needs a row in the table, otherwise
    // find() gives nullptr for it. Using the cmd constants makes a misspelt name a compile error
    // instead of a failed lookup.
    return {cmd::OnOpenShangpin, cmd::OnOpenDanLiushui, cmd::OnOpenKucun,        cmd::OnOpenSpxs,
            cmd::OnOpenKehu,     cmd::OnOpenHyxinxi,    cmd::OnChangeOperator,   cmd::OnOpenMima,
            cmd::OnOpenServiceCenter, cmd::OnOnlineHelp, cmd::OnExitSystem};
}

// Stops at the first test that fails, so the later ones are not run and the user is not refused
// twice for one attempt. OnOpenDaoru60, for example, has no right and guard 1 | 2 = 3, so it skips
// the first test and goes through both guard tests. OnOpenShangpin has guard 0 and depends on its
// right alone. A true result describes only this moment, as views may open or close afterwards, so
// call it directly before opening.
bool gate(const Command& c)
{
    // An empty right means the command has no test of its own, and the short-circuit keeps
    // rights::check from being asked about a nameless function. For OnChangeOperator it is asked
    // for 更换操作员 at level 3, for most list screens at level 1.
    if (!c.right.isEmpty() && !rights::check(c.right, c.level))
        return false;
    // Guards are bits, so this applies whether AdminOnly stands alone or is combined with
    // NoScreensOpen. It comes in addition to the right above, not in place of it.
    if (has(c.guard, Guard::AdminOnly) && !rights::checkAdministrator())
        return false;
    // Comes last so that users are asked to close their screens only for a command they are
    // otherwise allowed to run. What counts as open is whatever theApp.m_listViews holds; a window
    // not entered there does not block the command.
    if (has(c.guard, Guard::NoScreensOpen) && !theApp.m_listViews.isEmpty()) {
        prompt::warning(kCloseScreens);
        return false;
    }
    return true;
}
}
