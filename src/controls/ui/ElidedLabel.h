#pragma once
// A label that shows a stored text (a product's, a member's or an account's
// name, a category path) in a place of its own in a dialog. A text wider
// than the label is drawn cut at its right edge with "…", and the mouse
// resting on it shows the whole text as its tip; the cut follows the label's
// width when the dialog is resized. However long the text, the label asks
// its layout for no more than `place` pixels, so that a long name neither
// widens its dialog nor pushes the fields beside it. A text that fits is
// shown as a plain label shows it; text() is always the whole text, drawn
// as it is stored (never read as markup).
//
//     m_name = new CElidedLabel(m_amount->sizeHint().width(), this);
//     m_name->setText(name);
#include <QLabel>

class CElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CElidedLabel(int place, QWidget* parent = nullptr);

    // The text as it is drawn at the label's present width.
    QString shownText() const;
    bool isCut() const { return shownText() != text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textRect() const;
    int m_place;
};
