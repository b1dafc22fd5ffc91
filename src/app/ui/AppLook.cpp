/*
 * Turns a look number into a palette for the whole application and keeps that number in the
 * settings store. apply() installs the style, derives the palette from a row of five colours, sets
 * the tips' palette and writes the look; stored() reads it back and forget() removes it. The three
 * meet in settings(), so they work on the same store. Numbers outside the known range end up as
 * Office2007Blue on reading as well as on applying.
 */
#include "app/ui/AppLook.h"
#include "app/MirlApp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPalette>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleFactory>
#include <QToolTip>
#include <memory>

namespace applook {
namespace {
const QString kGroup = QStringLiteral("Workspace");
const QString kKey = QStringLiteral("ApplicationLook");

// Opens a fresh QSettings for each call; the caller owns it, and its destructor writes pending
// changes out. Without a file name it falls back to the application's default store.
std::unique_ptr<QSettings> settings()
{
    // Beside the connection settings of this run, never in the working directory.
    const QString file = theApp.m_settings.fileName;
    if (file.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

struct Colors {
    QColor window, button, base, highlight, text;
};

Colors colorsOf(int look)
{
    // The colours follow the field order of Colors: window, button, base, highlight, text.
    switch (look) {
    case Office2000: return {QColor(0xd4, 0xd0, 0xc8), QColor(0xd4, 0xd0, 0xc8), Qt::white, QColor(0x0a, 0x24, 0x6a), Qt::black};
    case OfficeXP: return {QColor(0xf0, 0xef, 0xea), QColor(0xe6, 0xe4, 0xdc), Qt::white, QColor(0x31, 0x6a, 0xc5), Qt::black};
    case Office2003: return {QColor(0xe3, 0xef, 0xff), QColor(0xc4, 0xda, 0xfa), Qt::white, QColor(0xff, 0xc0, 0x6f), Qt::black};
    case WindowsXP: return {QColor(0xec, 0xe9, 0xd8), QColor(0xf5, 0xf4, 0xea), Qt::white, QColor(0x31, 0x6a, 0xc5), Qt::black};
    case VisualStudio2005: return {QColor(0xee, 0xed, 0xe5), QColor(0xe0, 0xdf, 0xe3), Qt::white, QColor(0x31, 0x6a, 0xc5), Qt::black};
    case Office2007Black: return {QColor(0x53, 0x53, 0x53), QColor(0x6a, 0x6a, 0x6a), QColor(0xf4, 0xf4, 0xf4), QColor(0xff, 0xb8, 0x4a), Qt::white};
    case Office2007Silver: return {QColor(0xe8, 0xeb, 0xef), QColor(0xd6, 0xdb, 0xe2), Qt::white, QColor(0xff, 0xc8, 0x6b), Qt::black};
    case Office2007Aqua: return {QColor(0xd9, 0xe6, 0xf0), QColor(0xbf, 0xd6, 0xe8), Qt::white, QColor(0x4f, 0x9d, 0xc9), Qt::black};
    case VisualStudio2008: return {QColor(0xe9, 0xec, 0xf4), QColor(0xd5, 0xdc, 0xec), Qt::white, QColor(0x3d, 0x6e, 0xb5), Qt::black};
    case Office2007Blue:
    default: return {QColor(0xdf, 0xe9, 0xf5), QColor(0xc3, 0xd9, 0xf3), Qt::white, QColor(0xff, 0xd5, 0x7a), Qt::black};
    }
}

// Every screen's tips: blue text, shown 200 ms after the mouse comes to rest.
const QColor kTipText(0, 0, 255);
constexpr int kTipDelayMs = 200;

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kTipDelayMs;
        // A dialog's buttons stand in the order its form gives them (确定
        // before 取消), whatever order the desktop's own theme prefers.
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Relies on the Look values being consecutive, 32833 to 32842; a new look outside that run would
// be refused here.
bool known(int look) { return look >= Office2000 && look <= VisualStudio2008; }

// Mixes channel by channel: 0 gives a, 1 gives b. Black mixed 0.55 towards a channel of 212 gives
// about 117.
QColor blend(const QColor& a, const QColor& b, qreal towardsB)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * towardsB, a.greenF() + (b.greenF() - a.greenF()) * towardsB,
                            a.blueF() + (b.blueF() - a.blueF()) * towardsB);
}

// What cannot be used looks it: faded texts on the window's flat ground, so
// that a disabled button or field stands apart from an enabled one in every look.
void setDisabledColors(QPalette& pal, const Colors& c)
{
    const QColor faded = blend(c.text, c.window, 0.55);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        pal.setColor(QPalette::Disabled, role, faded);
    // Field text is black in every look, so it fades from black and not from c.text, which is
    // white in Office2007Black.
    pal.setColor(QPalette::Disabled, QPalette::Text, blend(Qt::black, c.window, 0.55));
    pal.setColor(QPalette::Disabled, QPalette::Button, c.window);
    pal.setColor(QPalette::Disabled, QPalette::Base, c.window);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, blend(c.highlight, c.window, 0.6));
}
}

int stored()
{
    const int look = settings()->value(kGroup + QLatin1Char('/') + kKey, int(Office2007Blue)).toInt();
    return known(look) ? look : int(Office2007Blue);
}

void apply(int look)
{
    if (!known(look))
        look = Office2007Blue;
    // QApplication takes over the new style, and the proxy takes over fusion. If Fusion cannot be
    // created, the current style stays and the palette alone changes.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new ProgramStyle(fusion));
    const Colors c = colorsOf(look);
    QPalette pal;
    pal.setColor(QPalette::Window, c.window);
    pal.setColor(QPalette::Button, c.button);
    pal.setColor(QPalette::Base, c.base);
    pal.setColor(QPalette::AlternateBase, c.window.lighter(105));
    pal.setColor(QPalette::Highlight, c.highlight);
    // Bright highlights get black text, dark ones white: Office2007Blue's has a lightness of about
    // 188 and gets black, Office2000's has 58 and gets white.
    pal.setColor(QPalette::HighlightedText, c.highlight.lightness() > 150 ? Qt::black : Qt::white);
    pal.setColor(QPalette::WindowText, c.text);
    pal.setColor(QPalette::ButtonText, c.text);
    pal.setColor(QPalette::Text, Qt::black);
    // Must follow the calls above, because setColor without a group writes the disabled group too.
    setDisabledColors(pal, c);
    pal.setColor(QPalette::ToolTipText, kTipText);
    QApplication::setPalette(pal);
    // Tips keep a palette of their own.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipText, kTipText);
    QToolTip::setPalette(tips);

    auto s = settings();
    s->setValue(kGroup + QLatin1Char('/') + kKey, look);
}

void forget()
{
    auto s = settings();
    s->remove(kGroup);
}
}
