#pragma once
// A label that is a web link: underlined, blue (purple once opened, the
// highlight colour while the mouse is over it), a hand cursor and the target
// as tooltip; a click opens the target in the desktop's browser.
//
//     m_link->SetURL(QStringLiteral("https://..."));
#include <QColor>
#include <QLabel>

class CLinkStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLinkStatic(const QString& text = QString(), QWidget* parent = nullptr);

    void SetURL(const QString& url);
    QString url() const { return m_strURL; }
    bool isVisited() const { return m_bVisited; }
    QColor currentColor() const;

    // Opens `url`; false when the desktop could not (the warning is shown).
    bool GotoURL(const QString& url);

Q_SIGNALS:
    void opened(bool ok);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void restyle();
    QString m_strURL;
    bool m_bVisited = false;
    bool m_bOverControl = false;
    QColor m_crLink{0, 0, 238};
    QColor m_crVisited{85, 26, 139};
    QColor m_crHover;
};
