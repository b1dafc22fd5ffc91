#pragma once
// The navigation page "系统导航": six group tabs down the left and, for the
// chosen group, large pictures that open a screen or run a command. A
// picture lights up under the mouse. Tabs and pictures sit at percentages
// of the page's size, so the page rearranges itself when resized.
#include "app/ui/NavArt.h"

#include <QList>
#include <QRect>
#include <QWidget>

class CDaohangView : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString label;
        int yPercent;
    };
    struct Picture {
        int group;  // 1..6
        QString label;
        int xPercent, yPercent;
        navart::Glyph glyph;
        const char* command;
    };

    explicit CDaohangView(QWidget* parent = nullptr);

    static const QList<Tab>& tabs();
    static const QList<Picture>& pictures();

    int group() const { return m_group; }
    void showGroup(int group);
    // Where tab `i` (0..5) and picture `i` are placed for the current size.
    QRect tabRect(int i) const;
    QRect pictureRect(int i) const;
    // Index of the picture lit by the mouse, or -1.
    int hovered() const { return m_hover; }
    // A picture whose command has no screen yet is drawn grey and does not
    // react, as its menu item and toolbar button are disabled.
    static bool pictureEnabled(int i);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    static bool strictlyInside(const QRect& r, const QPoint& p);
    void paintBackground(QPainter& p);
    void paintTab(QPainter& p, int i);
    void paintPicture(QPainter& p, int i);

    int m_group = 1;
    int m_hover = -1;
};
