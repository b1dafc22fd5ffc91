/*
 * Runs two units on two threads, with a semaphore holding the second back until the first's work
 * is done but its unit is still open.
 */
#include "support/Overlap.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"

#include <QSemaphore>
#include <chrono>
#include <thread>

void overlap(const std::function<bool(CAdoConn&)>& first, const std::function<bool(CAdoConn&)>& second, bool* ok)
{
    QSemaphore firstRan;
    auto till = [&](int i) {
        CAdoConn conn(QStringLiteral("till%1").arg(i));
        conn.setUserId(QStringLiteral("1"));
        QString error;
        if (i == 0) {
            ok[0] = runUnit(conn, [&](QString*) {
                const bool done = first(conn);
                // Released even when `first` returns false, since the other thread would otherwise
                // wait forever.
                firstRan.release();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return done;
            }, &error, 1);
        } else {
            firstRan.acquire();
            ok[1] = runUnit(conn, [&](QString*) { return second(conn); }, &error, 50);
        }
        Database::closeAll();
    };
    std::thread a(till, 0), b(till, 1);
    // After both joins neither thread writes to `ok` any more.
    a.join();
    b.join();
}
