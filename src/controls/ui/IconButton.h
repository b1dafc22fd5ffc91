#pragma once
// The flat push button of the list and document screens: an icon left of the
// caption (centred when there is no caption), six colours for the normal,
// hover and focus states, a raised frame while the mouse is over it and a
// sunken one while pressed.
//
//     m_btnClose->SetColor(0, QColor(135, 206, 235));  m_btnClose->SetColor(2, QColor(135, 206, 235));
#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <array>

class CIconButton : public QPushButton {
    Q_OBJECT
public:
    explicit CIconButton(const QString& text = QString(), QWidget* parent = nullptr);

    // 0 on success; 1 when the icon is empty (no icon is kept).
    int SetIcon(const QIcon& icon, const QSize& size = QSize(16, 16));
    // index 0: background hover/pressed, 1: text hover/pressed, 2: background,
    // 3: text, 4: background with focus, 5: text with focus. 3 when index > 5.
    int SetColor(int index, const QColor& color, bool repaint = true);
    int SetDefaultColors(bool repaint = true);
    QColor color(int index) const { return m_colors.at(size_t(index)); }
    bool isHovering() const { return m_hover; }

    // Where the icon and the caption go in a button of the given size (for painting and tests).
    QRect iconRect(bool pressed) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

private:
    std::array<QColor, 6> m_colors;
    bool m_hover = false;
};
