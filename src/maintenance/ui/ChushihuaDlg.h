#pragma once
// "系统初始化": its warning, then the initialisation off the window thread;
// after it the sign-in's log file, the completion message and the restart.
#include <QDialog>
#include <functional>

class CChushihuaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChushihuaDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // What ends this program and starts it again; tests record it instead.
    static std::function<void()>& restart();

public Q_SLOTS:
    void OnOK();
};
