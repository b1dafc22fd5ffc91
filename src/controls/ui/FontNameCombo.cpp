/*
 * Fills an editable combo box with two blocks of font faces, the recent choices and then the whole
 * sorted list, and draws its own one-pixel frame over the normal painting. FillFontList sets the
 * limit and loads the faces, and has to run before chooseFace can accept one. Both end in rebuild,
 * which makes the items anew from the two string lists. The mouse handlers keep two flags, from
 * which frameState picks the frame that paintEvent draws.
 */
#include "controls/ui/FontNameCombo.h"
#include "app/ui/NavArt.h"

#include <QCompleter>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QFontDatabase>
#include <QStandardItemModel>

CFontNameCombo::CFontNameCombo(QWidget* parent) : QComboBox(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_Hover);
    setEditable(true);
    // A typed name that matches no face must not become an item; the items come from rebuild
    // alone.
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // activated comes from a user's choice only, so the setCurrentIndex in rebuild does not lead
    // back here.
    connect(this, &QComboBox::activated, this, [this](int index) { chooseFace(itemText(index)); });
}

void CFontNameCombo::FillFontList(int recent)
{
    m_nMaxMRU = std::max(0, recent);
    // Every installed family, CJK faces with blanks in their names included.
    m_faces = QFontDatabase::families();
    m_faces.removeDuplicates();
    std::sort(m_faces.begin(), m_faces.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    rebuild(currentText());
}

void CFontNameCombo::chooseFace(const QString& face)
{
    // An unknown name changes nothing; before FillFontList has run, that is every name.
    if (!m_faces.contains(face))
        return;
    m_recent.removeAll(face);
    m_recent.prepend(face);
    // With a limit of 0 even the face just added goes, so there is no top block. With 4, a fifth
    // different face pushes out the oldest.
    while (m_recent.size() > m_nMaxMRU)
        m_recent.removeLast();
    rebuild(face);
}

void CFontNameCombo::rebuild(const QString& current)
{
    // clear() and the refill would otherwise tell listeners of index and text changes that the
    // user did not make.
    const QSignalBlocker block(this);
    clear();
    // Every face has the small font picture before its name.
    const QIcon face = navart::plain(navart::Glyph::FontFace, QColor(0, 0, 128), 15);
    for (const QString& f : m_recent) {
        addItem(face, f);
        setItemData(count() - 1, QFont(f), Qt::FontRole);
    }
    if (!m_recent.isEmpty())
        insertSeparator(count());
    for (const QString& f : m_faces) {
        addItem(face, f);
        setItemData(count() - 1, QFont(f), Qt::FontRole);
    }
    // findText gives the first match, so a recent face is selected in the top block. A name not in
    // the list gives -1, and setEditText then puts the text back.
    setCurrentIndex(current.isEmpty() ? -1 : findText(current));
    setEditText(current);
}

// Disabled wins over pressed, and pressed over hover.
CFontNameCombo::Frame CFontNameCombo::frameState() const
{
    if (!isEnabled())
        return Frame::Flat;
    if (m_pressed)
        return Frame::Pressed;
    return m_hover ? Frame::Raised : Frame::Flat;
}

void CFontNameCombo::paintEvent(QPaintEvent* e)
{
    QComboBox::paintEvent(e);
    // The flat frame, raised under the mouse and sunk while pressed.
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QColor topLeft = pal.color(QPalette::Button), bottomRight = topLeft;
    switch (frameState()) {
    case Frame::Raised:
        topLeft = pal.color(QPalette::Light);
        bottomRight = pal.color(QPalette::Dark);
        break;
    case Frame::Pressed:
        topLeft = pal.color(QPalette::Dark);
        bottomRight = pal.color(QPalette::Light);
        break;
    case Frame::Flat:
        break;
    }
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void CFontNameCombo::enterEvent(QEnterEvent* e)
{
    m_hover = true;
    update();
    QComboBox::enterEvent(e);
}

void CFontNameCombo::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QComboBox::leaveEvent(e);
}

void CFontNameCombo::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QComboBox::mousePressEvent(e);
}

void CFontNameCombo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    QComboBox::mouseReleaseEvent(e);
}

void CFontNameCombo::hidePopup()
{
    // The list took the button's release and the pointer's leave: the frame
    // follows where the pointer is now.
    m_pressed = false;
    QComboBox::hidePopup();
    m_hover = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    update();
}
