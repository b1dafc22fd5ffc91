#pragma once
// The command table: every screen and command of the main menu, the
// toolbar, the navigation page and the openers that screens call on one
// another, with the right each one tests before it opens.
//
// A screen makes itself reachable by registering a factory for its id in
// the window layer (app/ui/ScreenRegistry.h):
//
//     ScreenRegistry::registerView(cmd::OnOpenDanJin, [] { return new CDanJinView; });
//     ScreenRegistry::registerDialog(cmd::OnOpenKaizhang, [](QWidget* parent) { CKaizhangDlg d(parent); d.exec(); });
//
// and any screen opens another with ScreenRegistry::open(cmd::OnOpenDanJin),
// after setting the open request of theApp (m_strOpenMode, m_strOpenBianhao,
// m_strOpenFrom, m_strOpenTag) where the opened screen reads one. The gate
// of the table runs on every way in: menu, key, toolbar, navigation page,
// another screen. A command nobody has registered stays in the menu, disabled.
#include <QList>
#include <QString>
#include <QStringList>

// Command ids. Each line: menu › item [keys]; the test of the command; what opens.
namespace cmd {
// 期初建账 › 期初库存信息; 期初商品库存 >= 1; opening stock; CQcKucunView
inline constexpr char OnOpenQcKucun[] = "OnOpenQcKucun";
// 期初建账 › 期初应收应付; 期初应收应付 >= 1; opening receivables and payables; CQcdanweiView
inline constexpr char OnOpenQcdanwei[] = "OnOpenQcdanwei";
// 期初建账 › 期初收入信息; 期初收入信息 >= 1; opening income; CQcshoukemuView
inline constexpr char OnOpenQcshoukemu[] = "OnOpenQcshoukemu";
// 期初建账 › 期初支出信息; 期初支出信息 >= 1; opening expenses; CQcfukemuView
inline constexpr char OnOpenQcfukemu[] = "OnOpenQcfukemu";
// 期初建账 › 期初开账; 期初开账 >= 3; open the books (modal); CKaizhangDlg
inline constexpr char OnOpenKaizhang[] = "OnOpenKaizhang";
// 基本信息 › 商品信息 [Ctrl+S]; 商品信息 >= 1; products; CShangpinView
inline constexpr char OnOpenShangpin[] = "OnOpenShangpin";
// 基本信息 › 店面(公司)信息 [Ctrl+D]; 门店信息 >= 1; stores; CShangdianView
inline constexpr char OnOpenShangdian[] = "OnOpenShangdian";
// 基本信息 › 客户信息 [Shift+Q]; 客户信息 >= 1; customers; CKehuView
inline constexpr char OnOpenKehu[] = "OnOpenKehu";
// 基本信息 › 单位信息 [Ctrl+Q]; 单位信息 >= 1; business partners; CDanweiView
inline constexpr char OnOpenDanwei[] = "OnOpenDanwei";
// 基本信息 › 员工信息 [Ctrl+E]; 员工信息 >= 1; employees; CYuangongView
inline constexpr char OnOpenYuangong[] = "OnOpenYuangong";
// 基本信息 › 仓库信息 [Ctrl+K]; 仓库信息 >= 1; warehouses; CCangkuView
inline constexpr char OnOpenCangku[] = "OnOpenCangku";
// 基本信息 › 收入科目 [Ctrl+U]; 收入科目 >= 1; income accounts; CKemuShouruView
inline constexpr char OnOpenKemuShouru[] = "OnOpenKemuShouru";
// 基本信息 › 支出科目 [Ctrl+F]; 支出科目 >= 1; expense accounts; CKemuZhichuView
inline constexpr char OnOpenKemuZhichu[] = "OnOpenKemuZhichu";
// 业务单据 › 单据流水 [Ctrl+Alt+L]; 单据流水 >= 1; document journal; CDanLiushuiView
inline constexpr char OnOpenDanLiushui[] = "OnOpenDanLiushui";
// 业务单据 › 单据草稿 [Ctrl+Alt+C]; 单据草稿 >= 1; draft list; CDanjuCaogaoView
inline constexpr char OnOpenDanjuCaogao[] = "OnOpenDanjuCaogao";
// 业务单据 › 单据模板 [Ctrl+Shift+M]; 单据模板 >= 1; template list; CDanjuMobanView
inline constexpr char OnOpenDanjuMoban[] = "OnOpenDanjuMoban";
// 业务单据 › 进货订单 [Alt+D]; 进货订单 >= 1; purchase order; CDanJinDinView
inline constexpr char OnOpenDanJinDin[] = "OnOpenDanJinDin";
// 业务单据 › 进货单 [Ctrl+J]; 进货单 >= 1; purchase receipt; CDanJinView
inline constexpr char OnOpenDanJin[] = "OnOpenDanJin";
// 业务单据 › 退货单 [Ctrl+T]; 退货单 >= 1; purchase return; CDanTuiView
inline constexpr char OnOpenDanTui[] = "OnOpenDanTui";
// 业务单据 › 调拨单 [Ctrl+B]; 调拨单 >= 1; stock transfer; CDiaoboDanView
inline constexpr char OnOpenDiaoboDan[] = "OnOpenDiaoboDan";
// 业务单据 › 报损单 [Alt+M]; 报损单 >= 1; loss report; CBaosunDanView
inline constexpr char OnOpenBaosunDan[] = "OnOpenBaosunDan";
// 业务单据 › 报溢单 [Alt+N]; 报溢单 >= 1; overflow report; CDanBaoyiView
inline constexpr char OnOpenDanBaoyi[] = "OnOpenDanBaoyi";
// 业务单据 › 盘点单 [Alt+P, also Alt+Return]; 盘点单 >= 1; stocktaking document; CDanpandianView
inline constexpr char OnOpenDanpandian[] = "OnOpenDanpandian";
// 业务单据 › 零售单 [Ctrl+L]; 零售单 >= 1; retail sale (modal, a new sale); CDanlinshouDlg
inline constexpr char OnOpenDanlinshou[] = "OnOpenDanlinshou";
// 业务单据 › 零售结存 [Shift+L]; 单据零售结存 >= 1; unsettled retail sales; CDanlinshouJcView
inline constexpr char OnOpenDanlinshouJc[] = "OnOpenDanlinshouJc";
// 业务单据 › 销售订单 [Alt+Z]; 销售订单 >= 1; sales order; CDanxsdingView
inline constexpr char OnOpenDanxsding[] = "OnOpenDanxsding";
// 业务单据 › 销售单 [Ctrl+M]; 销售单 >= 1; sales document; CDanxsView
inline constexpr char OnOpenDanxs[] = "OnOpenDanxs";
// 业务单据 › 零售退货单 [Alt+L]; 零售退货单 >= 1; retail return (modal, a new return); CDanlinshouTuiDlg
inline constexpr char OnOpenDanlinshouTui[] = "OnOpenDanlinshouTui";
// 业务单据 › 销售退货单 [Alt+Q]; 销售退货单 >= 1; sales return; CDanxsTuiView
inline constexpr char OnOpenDanxsTui[] = "OnOpenDanxsTui";
// 业务单据 › 销售换货单 [Ctrl+H]; 销售换货单 >= 1; sales exchange; CDanXsHuanView
inline constexpr char OnOpenDanXsHuan[] = "OnOpenDanXsHuan";
// 业务单据 › 收款单 [Ctrl+4]; 收款单 >= 1; receipt; CDanskView
inline constexpr char OnOpenDansk[] = "OnOpenDansk";
// 业务单据 › 付款单 [Ctrl+5]; 付款单 >= 1; payment; CDanfkView
inline constexpr char OnOpenDanfk[] = "OnOpenDanfk";
// 数据查询 › 库存查询 › 库存状况 [Ctrl+Alt+K]; 库存状况 >= 1; stock status; CKucunView
inline constexpr char OnOpenKucun[] = "OnOpenKucun";
// 数据查询 › 库存查询 › 库存变动明细; 库存变动明细 >= 1; product stock movement; CSpMingxiView
inline constexpr char OnOpenSpMingxi[] = "OnOpenSpMingxi";
// 数据查询 › 库存查询 › 库存阶段汇总; 库存阶段汇总 >= 1; stock period summary; CKucunfenleiHzView
inline constexpr char OnOpenKucunfenleiHz[] = "OnOpenKucunfenleiHz";
// 数据查询 › 库存查询 › 库存盘点; 库存盘点 >= 1; stocktaking list; CPandianView
inline constexpr char OnOpenPandian[] = "OnOpenPandian";
// 数据查询 › 库存查询 › 库存报警; 库存报警 >= 1; stock alarm; CKucunbjView
inline constexpr char OnOpenKucunbj[] = "OnOpenKucunbj";
// 数据查询 › 销售查询 › 商品销售状况; 商品销售状况 >= 1; product sales status; CSpxsView
inline constexpr char OnOpenSpxs[] = "OnOpenSpxs";
// 数据查询 › 销售查询 › 商品销售明细; 商品销售明细 >= 1; product sales lines; CSpxsmxView
inline constexpr char OnOpenSpxsmx[] = "OnOpenSpxsmx";
// 数据查询 › 销售查询 › 商品销售利润分析; 商品销售利润分析 >= 1; product sales profit; CSpxslrView
inline constexpr char OnOpenSpxslr[] = "OnOpenSpxslr";
// 数据查询 › 销售查询 › 商品销售按月分析; 商品销售按月分析 >= 1; monthly sales analysis; CSpxsyueView
inline constexpr char OnOpenSpxsyue[] = "OnOpenSpxsyue";
// 数据查询 › 销售查询 › 单位(客户)销售状况; 单位客户销售状况 >= 1; sales by partner; CSpxsdwView
inline constexpr char OnOpenSpxsdw[] = "OnOpenSpxsdw";
// 数据查询 › 销售查询 › 销售业绩; 销售业绩 >= 1; salesperson performance; CSpxsyejiView
inline constexpr char OnOpenSpxsyeji[] = "OnOpenSpxsyeji";
// 数据查询 › 订单查询 › 进货订单; 进货订单查询 >= 1; purchase order list; CDingdanJinView
inline constexpr char OnOpenDingdanJin[] = "OnOpenDingdanJin";
// 数据查询 › 订单查询 › 销售订单; 销售订单查询 >= 1; sales order list; CDingdanXsView
inline constexpr char OnOpenDingdanXs[] = "OnOpenDingdanXs";
// 数据查询 › 财务收支利润表; 财务收支利润表 >= 1; income and expense statement; CCwmingxiView
inline constexpr char OnOpenCwmingxi[] = "OnOpenCwmingxi";
// 会员管理 › 会员卡类型设置; 会员卡类型 >= 1; member card types; CHyleiView
inline constexpr char OnOpenHylei[] = "OnOpenHylei";
// 会员管理 › 会员信息管理; 会员信息 >= 1; members; CHyxinxiView
inline constexpr char OnOpenHyxinxi[] = "OnOpenHyxinxi";
// 会员管理 › 会员消费明细; 会员消费明细 >= 1; member purchase history; CHyxfmxView
inline constexpr char OnOpenHyxfmx[] = "OnOpenHyxfmx";
// 会员管理 › 会员充值; no test; member top-up (modal; the dialog tests 会员充值 = 3); CHyczDlg
inline constexpr char OnOpenHycz[] = "OnOpenHycz";
// 会员管理 › 会员充值消费明细; 会员充值消费明细 >= 1; member top-up history; CHyczMxView
inline constexpr char OnOpenHyczMx[] = "OnOpenHyczMx";
// 短信平台 › 短信服务中心; no test; the account's SMS platform page in the desktop browser (CDxptDlg tests 服务中心 >= 1); CDxptDlg
inline constexpr char OnOpenDxpt[] = "OnOpenDxpt";
// 短信平台 › 短信模板; 短信模板 >= 1; SMS templates; CDxmobanView
inline constexpr char OnOpenDxmoban[] = "OnOpenDxmoban";
// 短信平台 › 发送短信; no test; send SMS (modal; the dialog tests 发送短信 = 3); CFaDuanxinDlg
inline constexpr char OnOpenFaDuanxin[] = "OnOpenFaDuanxin";
// 期末结账 › 期末扎帐; 期末扎帐 >= 3, no screen open; period-end closing (modal); enabled while the books are open; CZhazhangDlg
inline constexpr char OnOpenZhazhang[] = "OnOpenZhazhang";
// 期末结账 › 扎帐列表; 扎帐列表 >= 1; closing list (modal); CZhazhangListDlg
inline constexpr char OnOpenZhazhangList[] = "OnOpenZhazhangList";
// 系统维护 › 用户服务中心; no test; service-centre web page
inline constexpr char OnOpenServiceCenter[] = "OnOpenServiceCenter";
// 系统维护 › 微信客户端; no test; mobile client dialog (modal); CSjkhdDlg
inline constexpr char OnOpenSjkhd[] = "OnOpenSjkhd";
// 系统维护 › 更换操作员 [Ctrl+O]; 更换操作员 >= 3, no screen open; change of operator
inline constexpr char OnChangeOperator[] = "OnChangeOperator";
// 系统维护 › 修改密码 [Ctrl+Alt+M]; 修改密码 >= 3; change of password (modal); CMimaDlg
inline constexpr char OnOpenMima[] = "OnOpenMima";
// 系统维护 › 系统初始化; administrator only; system initialisation (modal); CChushihuaDlg
inline constexpr char OnOpenChushihua[] = "OnOpenChushihua";
// 系统维护 › 恢复默认设置; administrator only; restore of the default settings
inline constexpr char OnRestoreDefaults[] = "OnRestoreDefaults";
// 系统维护 › 小票设置; 收银小票设置 >= 3; receipt settings (modal, the sale receipt loaded); CXiaopiaoDlg
inline constexpr char OnOpenXiaopiao[] = "OnOpenXiaopiao";
// 系统维护 › 用户权限配置; no test; user permissions (modal; the dialog refuses ordinary employees); CQuanxianDlg
inline constexpr char OnOpenQuanxian[] = "OnOpenQuanxian";
// 系统维护 › 用户登录日志; 用户登录日志 >= 1; login log; CDlrizhiView
inline constexpr char OnOpenDlrizhi[] = "OnOpenDlrizhi";
// 系统维护 › 导入6.0商店版数据; administrator only, no screen open; import from the older edition (modal); CDaoru60Dlg
inline constexpr char OnOpenDaoru60[] = "OnOpenDaoru60";
// 系统维护 › 退出系统 [Alt+X]; no test; exit
inline constexpr char OnExitSystem[] = "OnExitSystem";
// 帮助(&H) › 关于Tavrin云店(&A)...; no test; about box; CAboutDlg
inline constexpr char OnAppAbout[] = "OnAppAbout";
// 帮助(&H) › 版本升级; no test; upgrade check (an action)
inline constexpr char OnCheckUpgrade[] = "OnCheckUpgrade";
// 帮助(&H) › 在线帮助 [F1]; no test; online help page
inline constexpr char OnOnlineHelp[] = "OnOnlineHelp";
// no menu item; no test; report print view; caller sets the print members; CPrintView
inline constexpr char OpenPrintView[] = "OpenPrintView";
// no menu item; no test; stock movement of one product; caller tests 库存变动明细 >= 1; CSpMingxiView
inline constexpr char OpenSpMingxiView[] = "OpenSpMingxiView";
// no menu item; no test; points redemption history; caller tests 会员积分处理明细 >= 1; CHyjifenChuliMxView
inline constexpr char OpenHyjifenChuliMxView[] = "OpenHyjifenChuliMxView";
// no menu item; 财务明细账本 >= 1; finance ledger detail list; CCwMingxiListView
inline constexpr char OnOpenCwMingxiList[] = "OnOpenCwMingxiList";
// no menu item; 财务往来明细 >= 1; partner account detail list; CCwwlmxView
inline constexpr char OnOpenCwwlmx[] = "OnOpenCwwlmx";
// no menu item; 库存盘点 >= 1; stocktaking line list; CPandianMxView
inline constexpr char OnOpenPandianMx[] = "OnOpenPandianMx";
// no menu item; no test; support forum web page (navigation page)
inline constexpr char OpenSupportForum[] = "OpenSupportForum";
}

namespace commands {

enum class Guard : unsigned {
    None = 0,
    AdminOnly = 1,      // only the exact administrator level ("对不起,只有系统管理员才可执行此操作!")
    NoScreensOpen = 2,  // refused while a screen is open ("请关闭操作窗口!")
};
constexpr Guard operator|(Guard a, Guard b) { return Guard(unsigned(a) | unsigned(b)); }
constexpr bool has(Guard set, Guard g) { return (unsigned(set) & unsigned(g)) != 0; }

inline const QString kCloseScreens = QStringLiteral("请关闭操作窗口!");

struct Command {
    const char* id;
    QString menu;      // top-level menu; empty for openers that have no menu item
    QString submenu;   // second level, or empty
    QString caption;   // menu item
    QStringList keys;  // shortcuts in QKeySequence portable text; the menu shows the first
    QString right;     // function tested (qxian.lei); empty: the command tests none
    int level;         // level needed on `right`
    Guard guard;
    QString findDocKind;  // set into theApp.m_strFindDocKind before the screen opens (emptied when none)
    const char* opens;    // class the screen is, for the reader
    bool shell;           // carried out by the shell itself
    bool separatorBefore;
};

// In menu order; openers without a menu item come last.
const QList<Command>& all();
const Command* find(const QString& id);

// The eleven toolbar buttons, in order.
QStringList toolbar();

// The command's tests in order: its right, the administrator rule, open
// screens. Shows the refusal and returns false when one fails.
bool gate(const Command& c);
}
