/*
 * Runs queued steps from a timer that ticks inside the event loop of whichever modal window is
 * open. run() sets the deadline and calls the opener, tick() gives the active window to the first
 * queued step, and fail() empties the queue and rejects open dialogs. A failure therefore ends the
 * wait in run().
 */
#include "ModalSteps.h"

#include <QApplication>
#include <QtTest>

ModalSteps::ModalSteps()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalSteps::tick);
}

void ModalSteps::fail(const QString& why)
{
    // The first reason stands; later ones may only follow from it.
    if (m_failure.isEmpty()) {
        const QWidget* on = QApplication::activeModalWidget();
        m_failure = why + QStringLiteral(" (on show: %1)").arg(on ? QString::fromLatin1(on->metaObject()->className()) : QStringLiteral("none"));
    }
    m_steps.clear();
    // Unwinds whatever is still open, the store confirmation (which ignores
    // Esc) included, so that the code that opened them returns.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal() && d->isVisible())
            d->done(QDialog::Rejected);
}

void ModalSteps::tick()
{
    // A step that spins an event loop lets the timer fire again; the next step must not start
    // inside it.
    if (m_busy)
        return;
    if (m_deadline.hasExpired() && !m_steps.isEmpty()) {
        fail(QStringLiteral("no window of class %1 came").arg(QString::fromLatin1(m_steps.first().type->className())));
        return;
    }
    if (m_deadline.hasExpired() && m_last && m_last->isVisible()) {
        fail(QStringLiteral("the last step left its window open"));
        return;
    }
    if (m_steps.isEmpty())
        return;
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The window a step has just answered may still be on show for a moment.
    if (!d || !d->isActiveWindow() || (d == m_last && d->isVisible()) || !d->metaObject()->inherits(m_steps.first().type))
        return;
    const Step step = m_steps.takeFirst();
    m_busy = true;
    // A QPointer, so a window its step destroys counts as closed.
    m_last = d;
    step.act(d);
    m_busy = false;
    if (QTest::currentTestFailed())
        fail(QStringLiteral("the step on %1 failed").arg(QString::fromLatin1(d->metaObject()->className())));
}

bool ModalSteps::run(const std::function<void()>& open, int timeoutMs)
{
    m_failure.clear();
    m_deadline = QDeadlineTimer(timeoutMs);
    m_timer.start(30);
    open();
    // This wait counts from open()'s return, the deadline from before it: if open() blocks 20000
    // of 60000 ms, tick() gives up about 40000 into the wait.
    const bool settled = QTest::qWaitFor(
        [this] { return !m_failure.isEmpty() || (m_steps.isEmpty() && !(m_last && m_last->isVisible())); }, timeoutMs);
    m_timer.stop();
    // The wait may end before a tick sees the deadline pass.
    if (m_failure.isEmpty() && !m_steps.isEmpty())
        fail(QStringLiteral("no window of class %1 came").arg(QString::fromLatin1(m_steps.first().type->className())));
    else if (m_failure.isEmpty() && !settled)
        fail(QStringLiteral("the last step left its window open"));
    return m_failure.isEmpty() && !QTest::currentTestFailed();
}
