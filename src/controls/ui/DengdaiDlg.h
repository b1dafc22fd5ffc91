#pragma once
// The two boxes that tell the user a long job is running on the window
// thread: the wait box (one line of text) and the progress dialog (a line
// and a bar). Neither has a caption or a button; the caller shows it, does
// the whole job, and lets it go:
//
//     CDengdaiDlg wait(this);                      // shown and painted at once
//     wait.setText(QStringLiteral("正在保存数据,请稍候..."));
//     ... job ...
//                                                   // closed when `wait` ends
//
// Showing one never fails in a way that stops the program: without a window
// system the object simply shows nothing and the job still runs.
#include <QList>
#include <QPointer>
#include <QProgressDialog>

class CDengdaiDlg : public QProgressDialog {
    Q_OBJECT
public:
    explicit CDengdaiDlg(QWidget* parent = nullptr, const QString& text = QString());
    ~CDengdaiDlg() override;

    // Replaces the line and paints it before the job goes on.
    void setText(const QString& text);
    // A box kept between jobs (a list's, read again and again) shows again
    // with `text`, centred on its owner and painted; hide() ends the job.
    // Making the box costs more than a small list's read.
    void showAgain(const QString& text);
    // Hides a kept box and lets go of its window, as closing it would (the
    // keyboard goes back to the window under it); the box itself stays.
    void putAway();
    QString text() const { return labelText(); }

    // While one lives, the wait and progress boxes on the screen step aside
    // (a message or question is being shown); they come back afterwards.
    class StepAside {
    public:
        StepAside();
        ~StepAside();
        StepAside(const StepAside&) = delete;
        StepAside& operator=(const StepAside&) = delete;

    private:
        QList<QPointer<QProgressDialog>> m_hidden;
    };

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Esc does not end a job
    void closeEvent(QCloseEvent* e) override;
};

class CJinduDlg : public QProgressDialog {
    Q_OBJECT
public:
    static inline const QString kDefaultText = QStringLiteral("正在处理数据,请稍候...");

    explicit CJinduDlg(QWidget* parent = nullptr);
    ~CJinduDlg() override;

    // Range 0..steps and position 0; then setStep(i + 1) after each step.
    void setSteps(int steps);
    void setStep(int position);
    // The name of the phase, centred above the bar.
    void setText(const QString& text);
    QString text() const { return labelText(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
