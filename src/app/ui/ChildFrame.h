#pragma once
// The frame around every screen in the main window: always maximised (a tab
// of the main window), no system menu of its own; the navigation page's
// frame cannot be closed; a screen that implements CScreenView is asked
// before its frame closes.
#include <QMdiSubWindow>

// Optional interface of a screen view.
class CScreenView {
public:
    virtual ~CScreenView() = default;
    // Asked when the user closes this screen's frame. A document with entries
    // that are not saved asks the user here (save as draft, discard, or go
    // back) and returns false to stay open with everything as it was.
    virtual bool canClose() { return true; }
    // Delete and F12 in the main window: the screen's delete (or clear-line)
    // button and its Excel export button, where it has them.
    virtual void deleteKey() {}
    virtual void exportKey() {}
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    static inline const QString kNavigationTitle = QStringLiteral("系统导航");
    static inline const QString kCannotCloseNavigation = QStringLiteral("对不起,您不能关闭导航窗口!");

    // A screen frame; the view counts as an open screen while it lives.
    explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
    ~CChildFrame() override;

    static CChildFrame* navigation(QWidget* page, QWidget* parent = nullptr);

    QWidget* view() const { return m_view; }
    bool isNavigation() const { return m_navigation; }
    // The main window is closing: the navigation page may go too.
    void allowFinalClose() { m_finalClose = true; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    CChildFrame(QWidget* view, bool navigation, QWidget* parent);

    QWidget* m_view;
    bool m_navigation;
    bool m_finalClose = false;
};
