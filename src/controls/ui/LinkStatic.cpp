/*
 * Makes a label act as a link: a left click released over it goes to GotoURL, which opens the
 * target and records whether that worked. Whenever the mouse or the visited state changes,
 * restyle() puts the colour chosen by currentColor() into the palette.
 */
#include "controls/ui/LinkStatic.h"

#include "app/Prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

CLinkStatic::CLinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    m_crHover = QApplication::palette().color(QPalette::Highlight);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    restyle();
}

void CLinkStatic::SetURL(const QString& url)
{
    m_strURL = url;
    if (text().isEmpty())
        setText(url);
    setToolTip(url);
    adjustSize();
}

// Hover wins over visited, and visited over the plain link colour.
QColor CLinkStatic::currentColor() const { return m_bOverControl ? m_crHover : m_bVisited ? m_crVisited : m_crLink; }

void CLinkStatic::restyle()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, currentColor());
    setPalette(p);
}

bool CLinkStatic::GotoURL(const QString& url)
{
    // The target is handed to the desktop as a URL, never put on a command line.
    const QUrl u = QUrl::fromUserInput(url);
    const bool ok = u.isValid() && QDesktopServices::openUrl(u);
    // A failed try also clears an earlier success, so the link counts as unvisited again.
    m_bVisited = ok;
    restyle();
    if (!ok) {
        QApplication::beep();
        prompt::warning(QStringLiteral("Unable to open hyperlink:\n\n") + url);
    }
    Q_EMIT opened(ok);
    return ok;
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing outside the label cancels the click. Without a URL set, the caption itself is the
    // target.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        GotoURL(m_strURL.isEmpty() ? text() : m_strURL);
}

void CLinkStatic::enterEvent(QEnterEvent* e)
{
    m_bOverControl = true;
    restyle();
    QLabel::enterEvent(e);
}

void CLinkStatic::leaveEvent(QEvent* e)
{
    m_bOverControl = false;
    restyle();
    QLabel::leaveEvent(e);
}
