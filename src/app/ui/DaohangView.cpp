/*
 * Paints the navigation page and turns mouse positions into commands. The tab and picture tables
 * hold the content, and tabRect() and pictureRect() place it for both painting and hit testing, so
 * what is drawn and what reacts stay in the same spot. m_group picks the pictures in use and
 * m_hover the one lit; the mouse handlers change them and ask for a repaint. ScreenRegistry
 * decides whether a command is available and opens it.
 */
#include "app/ui/DaohangView.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using navart::Glyph;

namespace {
constexpr int kTabW = 150, kTabH = 40, kPic = 80;
const QColor kInk(0x1f, 0x4e, 0x8c);
// One tint per group, indexed by group - 1; a seventh group would need a seventh entry.
const QColor kGroupTint[] = {QColor(0x2b, 0x7a, 0xc9), QColor(0xd9, 0x6b, 0x1a), QColor(0x2e, 0x9a, 0x5b),
                             QColor(0x3a, 0xa6, 0x4a), QColor(0x6b, 0x55, 0xb8), QColor(0xc2, 0x3b, 0x5a)};
}

const QList<CDaohangView::Tab>& CDaohangView::tabs()
{
    static const QList<Tab> t = {
        {QStringLiteral("基本信息"), 8},  {QStringLiteral("商品销售"), 19}, {QStringLiteral("库存信息"), 30},
        {QStringLiteral("微信平台"), 41}, {QStringLiteral("系统维护"), 52}, {QStringLiteral("服务社区"), 63},
    };
    return t;
}

// In the order a click is tested.
const QList<CDaohangView::Picture>& CDaohangView::pictures()
{
    // The index in this list is the picture's identity: m_hover, pictureRect() and
    // pictureEnabled() all go by it.
    static const QList<Picture> p = {
        {1, QStringLiteral("仓库信息"), 65, 27, Glyph::Warehouse, cmd::OnOpenCangku},
        {1, QStringLiteral("单位信息"), 75, 47, Glyph::Partner, cmd::OnOpenDanwei},
        {1, QStringLiteral("客户信息"), 55, 47, Glyph::Customer, cmd::OnOpenKehu},
        {1, QStringLiteral("商品信息"), 45, 27, Glyph::Product, cmd::OnOpenShangpin},
        {1, QStringLiteral("员工信息"), 35, 47, Glyph::Employee, cmd::OnOpenYuangong},
        {2, QStringLiteral("利润分析"), 90, 47, Glyph::Profit, cmd::OnOpenSpxslr},
        {2, QStringLiteral("零售结存"), 30, 47, Glyph::Settle, cmd::OnOpenDanlinshouJc},
        {2, QStringLiteral("零售单"), 45, 27, Glyph::Retail, cmd::OnOpenDanlinshou},
        {2, QStringLiteral("销售明细"), 70, 47, Glyph::SalesLines, cmd::OnOpenSpxsmx},
        {2, QStringLiteral("销售单"), 65, 27, Glyph::Sale, cmd::OnOpenDanxs},
        {2, QStringLiteral("销售状况"), 50, 47, Glyph::SalesStatus, cmd::OnOpenSpxs},
        {3, QStringLiteral("库存报警"), 75, 47, Glyph::Alarm, cmd::OnOpenKucunbj},
        {3, QStringLiteral("阶段汇总"), 65, 27, Glyph::Summary, cmd::OnOpenKucunfenleiHz},
        {3, QStringLiteral("库存状况"), 45, 27, Glyph::Stock, cmd::OnOpenKucun},
        {3, QStringLiteral("变动明细"), 35, 47, Glyph::Movement, cmd::OnOpenSpMingxi},
        {3, QStringLiteral("库存盘点"), 55, 47, Glyph::Stocktake, cmd::OnOpenPandian},
        {4, QStringLiteral("微信客户端"), 70, 30, Glyph::Mobile, cmd::OnOpenSjkhd},
        {4, QStringLiteral("用户中心"), 45, 30, Glyph::UserCenter, cmd::OnOpenServiceCenter},
        {5, QStringLiteral("更换操作员"), 45, 27, Glyph::Operator, cmd::OnChangeOperator},
        {5, QStringLiteral("修改密码"), 65, 27, Glyph::Password, cmd::OnOpenMima},
        {5, QStringLiteral("权限配置"), 35, 47, Glyph::Rights, cmd::OnOpenQuanxian},
        {5, QStringLiteral("登录日志"), 55, 47, Glyph::LoginLog, cmd::OnOpenDlrizhi},
        {5, QStringLiteral("恢复提示"), 75, 47, Glyph::Restore, cmd::OnRestoreDefaults},
        {6, QStringLiteral("在线帮助"), 55, 30, Glyph::Help, cmd::OnOnlineHelp},
        {6, QStringLiteral("版本升级"), 75, 30, Glyph::Upgrade, cmd::OnCheckUpgrade},
        {6, QStringLiteral("社区交流"), 35, 30, Glyph::Community, cmd::OpenSupportForum},
    };
    return p;
}

CDaohangView::CDaohangView(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("系统导航"));
    // Without tracking, moves arrive while a button is held and no picture would light up on a
    // plain hover.
    setMouseTracking(true);
    // Qt does not clear the page before painting, so paintBackground() has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

void CDaohangView::showGroup(int group)
{
    if (group < 1 || group > tabs().size())
        return;
    m_group = group;
    // The lit index belongs to a picture of the former group.
    m_hover = -1;
    update();
}

// Integer percentages of the size, the division taken first, so that every
// picture keeps its place when the page is resized.
QRect CDaohangView::tabRect(int i) const
{
    // A page 1280 wide and 750 high puts the first tab at x = 12 * 5 = 60 and y = 7 * 8 = 56.
    return {(width() / 100) * 5, (height() / 100) * tabs().at(i).yPercent, kTabW, kTabH};
}

QRect CDaohangView::pictureRect(int i) const
{
    const Picture& p = pictures().at(i);
    return {(width() / 100) * p.xPercent, (height() / 100) * p.yPercent, kPic, kPic};
}

// Adds the width to left() because QRect::right() is one less than that sum. A tab at x = 60 with
// width 150 takes clicks from 61 to 209.
bool CDaohangView::strictlyInside(const QRect& r, const QPoint& p)
{
    // A click on the very border belongs to nothing.
    return p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height();
}

bool CDaohangView::pictureEnabled(int i)
{
    return ScreenRegistry::isAvailable(QString::fromLatin1(pictures().at(i).command));
}

void CDaohangView::mouseMoveEvent(QMouseEvent* e)
{
    int lit = -1;
    // Where pictures overlap on a small page, the last match in the list is lit.
    for (int i = 0; i < pictures().size(); ++i)
        if (pictures().at(i).group == m_group && pictureEnabled(i) && strictlyInside(pictureRect(i), e->position().toPoint()))
            lit = i;
    // Repaints on a change alone, not at every mouse move.
    if (lit != m_hover) {
        m_hover = lit;
        setCursor(lit >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void CDaohangView::leaveEvent(QEvent*)
{
    if (m_hover != -1) {
        m_hover = -1;
        update();
    }
}

void CDaohangView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    const QPoint at = e->position().toPoint();
    // A tab click changes m_group before the pictures are tested, so the second loop works with
    // the new group.
    for (int i = 0; i < tabs().size(); ++i)
        if (strictlyInside(tabRect(i), at))
            m_group = i + 1;
    // The pictures of the group now chosen; each one under the point runs.
    QList<const char*> run;
    for (int i = 0; i < pictures().size(); ++i)
        if (pictures().at(i).group == m_group && pictureEnabled(i) && strictlyInside(pictureRect(i), at))
            run << pictures().at(i).command;
    update();
    // Opened after the list is complete, so a command that changes the page cannot alter which
    // ones run.
    for (const char* command : run)
        ScreenRegistry::open(QString::fromLatin1(command));
}

void CDaohangView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted back to front: the background would cover tabs and pictures if it came later.
    paintBackground(p);
    for (int i = 0; i < tabs().size(); ++i)
        paintTab(p, i);
    for (int i = 0; i < pictures().size(); ++i)
        if (pictures().at(i).group == m_group)
            paintPicture(p, i);
}

void CDaohangView::paintBackground(QPainter& p)
{
    const QRectF r = rect();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
    sky.setColorAt(1, QColor(0xfb, 0xfd, 0xff));
    p.fillRect(r, sky);

    // Soft waves along the bottom and a panel behind the tabs.
    for (int k = 0; k < 3; ++k) {
        // The waves start at 80, 85 and 90 percent of the height and grow denser, with alpha 40,
        // 65 and 90.
        QPainterPath wave;
        const qreal base = r.height() * (0.80 + 0.05 * k);
        wave.moveTo(0, base);
        wave.cubicTo(r.width() * 0.3, base - 60 + 20 * k, r.width() * 0.6, base + 50 - 15 * k, r.width(), base - 30);
        wave.lineTo(r.width(), r.height());
        wave.lineTo(0, r.height());
        wave.closeSubpath();
        p.fillPath(wave, QColor(0x5b, 0x9b, 0xd5, 40 + 25 * k));
    }
    // The tabs' left margin on both sides plus a tab's width: 12 * 5 * 2 + 150 = 270 at a page
    // width of 1280.
    const int panelW = (width() / 100) * 5 * 2 + kTabW;
    QLinearGradient panel(0, 0, panelW, 0);
    panel.setColorAt(0, QColor(0x1f, 0x4e, 0x8c, 230));
    panel.setColorAt(1, QColor(0x2b, 0x6c, 0xb0, 200));
    p.fillRect(QRectF(0, 0, panelW, r.height()), panel);

    QFont title = font();
    // One twenty-second of the height, held between 18 and 34 pixels: 660 gives 30.
    title.setPixelSize(qBound(18, height() / 22, 34));
    title.setBold(true);
    p.setFont(title);
    p.setPen(kInk);
    p.drawText(QRectF(panelW + 30, (height() / 100) * 8, r.width() - panelW - 40, title.pixelSize() * 1.6),
               Qt::AlignLeft | Qt::AlignVCenter, tabs().at(m_group - 1).label);
}

void CDaohangView::paintTab(QPainter& p, int i)
{
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
    // under antialiasing.
    const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, -2.5);
    const bool selected = i + 1 == m_group;
    p.setPen(QPen(selected ? QColor(0xff, 0xff, 0xff) : QColor(0xff, 0xff, 0xff, 90), 1));
    if (selected) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xff, 0xd8, 0x7a));
        g.setColorAt(1, QColor(0xf4, 0xa6, 0x2a));
        p.setBrush(g);
    } else {
        p.setBrush(QColor(0xff, 0xff, 0xff, 40));
    }
    p.drawRoundedRect(r, 8, 8);
    p.setBrush(kGroupTint[i]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(r.left() + 12, r.center().y() - 7, 14, 14));
    QFont f = font();
    f.setPixelSize(16);
    f.setBold(selected);
    p.setFont(f);
    p.setPen(selected ? QColor(0x4a, 0x2a, 0x00) : Qt::white);
    // The dot ends 26 pixels in, so the label starts at 34.
    p.drawText(r.adjusted(34, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tabs().at(i).label);
}

void CDaohangView::paintPicture(QPainter& p, int i)
{
    const Picture& pic = pictures().at(i);
    const QRectF r = QRectF(pictureRect(i)).adjusted(1, 1, -1, -1);
    const bool lit = i == m_hover;
    const bool enabled = pictureEnabled(i);
    const QColor tint = enabled ? kGroupTint[pic.group - 1] : QColor(0xa8, 0xae, 0xb5);

    // The picture's 80 pixels shrink to 78; the tile takes 58 by 52 of them and ends at 54, which
    // leaves room for the caption strip that starts at 56.
    const QRectF tile(r.left() + 10, r.top() + 2, r.width() - 20, r.height() - 26);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, lit ? tint.lighter(150) : tint.lighter(120));
    g.setColorAt(1, lit ? tint.lighter(110) : tint);
    // The glow goes down before the tile, so that it shows as a rim around it.
    if (lit) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xc8, 0x40, 110));
        p.drawRoundedRect(r, 10, 10);
    }
    p.setPen(lit ? QPen(QColor(0xff, 0xb0, 0x20), 2) : Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(tile, 10, 10);
    navart::draw(p, pic.glyph, tile.adjusted(10, 8, -10, -8), Qt::white);

    QFont f = font();
    f.setPixelSize(13);
    f.setBold(lit);
    p.setFont(f);
    p.setPen(lit ? QColor(0xb0, 0x5a, 0x00) : enabled ? kInk : QColor(0x8a, 0x90, 0x98));
    // Ten pixels wider on each side than the picture, which gives longer captions more room.
    p.drawText(QRectF(r.left() - 10, r.bottom() - 22, r.width() + 20, 22), Qt::AlignCenter, pic.label);
}
