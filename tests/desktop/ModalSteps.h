#pragma once
// Modal windows answered in the order they come, as a person answers them:
// each step waits until a modal window of its class is the active window and
// then runs on it, inside the window's own loop. What opens the first window
// (a key press, the start-up sequence) blocks while the windows run; the
// steps run from a timer meanwhile.
#include <QDeadlineTimer>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class ModalSteps : public QObject {
public:
    ModalSteps();

    // The next window of class T runs `step`; the step closes it (or leaves
    // it open for a later step of the same class).
    template <class T>
    ModalSteps& then(const std::function<void(T*)>& step)
    {
        m_steps.append({&T::staticMetaObject, [step](QDialog* d) { step(static_cast<T*>(d)); }});
        return *this;
    }

    // Runs `open`, then waits until every step has run and its window has
    // closed. False when a step never found its window in time or a step
    // failed; every modal window still open is then closed, so that a failed
    // walk never hangs.
    bool run(const std::function<void()>& open, int timeoutMs = 60000);
    // Why run() answered false: the step that waited and the window on show.
    QString failure() const { return m_failure; }

private:
    struct Step {
        const QMetaObject* type;
        std::function<void(QDialog*)> act;
    };
    void tick();
    void fail(const QString& why);
    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QDialog> m_last;
    bool m_busy = false;
    QDeadlineTimer m_deadline;
    QString m_failure;
};
