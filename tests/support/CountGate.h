#pragma once
// Holds every list count (ListCounter) on its thread until the test lets it
// go: a slow count on demand. Its end lets every count go and waits for them.
// `arrived`, where given, runs on the counting thread as each count comes to
// the gate, before it is held.
#include "controls/ListCounter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <functional>

class CountGate {
public:
    explicit CountGate(const std::function<void()>& arrived = {})
    {
        ListCounter::setGate([this, arrived] {
            if (arrived)
                arrived();
            m_waiting.release();
            m_open.acquire();
        });
    }
    ~CountGate()
    {
        m_open.release(1000);
        ListCounter::waitForAll();
        ListCounter::setGate({});
    }
    CountGate(const CountGate&) = delete;
    CountGate& operator=(const CountGate&) = delete;
    // Lets `n` counts go on.
    void release(int n = 1) { m_open.release(n); }
    // Waits, handling events (a screen may refresh from its event loop),
    // until `n` more counts have reached the gate.
    bool reached(int n = 1)
    {
        QDeadlineTimer deadline(10000);
        while (!m_waiting.tryAcquire(n, 10)) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }

private:
    QSemaphore m_open, m_waiting;
};
