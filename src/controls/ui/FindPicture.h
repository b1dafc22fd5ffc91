#pragma once
// The "快速查询" picture of the list screens: the words in white on a rounded
// blue button face, 70 x 30 pixels, drawn lighter while the mouse is over
// it. A click opens the screen's find dialog.
#include <QPushButton>

class CFindPicture : public QPushButton {
    Q_OBJECT
public:
    explicit CFindPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
};
