#pragma once
// An editable combo box of the installed font faces, each drawn in its own
// face after the small font picture; the faces chosen last stand at the top (newest first) above a
// separator, and a typed name is completed from the list. It is drawn flat;
// its frame rises while the mouse is over it and sinks while it is pressed.
//
//     m_fontCombo->FillFontList(4);  ...  m_fontCombo->currentText();
#include <QComboBox>
#include <QStringList>

class CFontNameCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFontNameCombo(QWidget* parent = nullptr);

    // Lists the faces and keeps up to `recent` chosen ones at the top.
    void FillFontList(int recent);
    QStringList recentFaces() const { return m_recent; }
    QStringList faces() const { return m_faces; }
    // Moves `face` to the top block (as choosing it from the list does).
    void chooseFace(const QString& face);

    enum class Frame { Flat, Raised, Pressed };
    Frame frameState() const;
    void hidePopup() override;  // the list took the button's release

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void rebuild(const QString& current);
    QStringList m_faces;   // sorted
    QStringList m_recent;  // newest first
    int m_nMaxMRU = 0;
    bool m_hover = false;
    bool m_pressed = false;
};
