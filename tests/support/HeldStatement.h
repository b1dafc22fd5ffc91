#pragma once
// A statement held on the server until the test lets it go: a condition
// for its WHERE that, once the statement reaches it, keeps it running
// (SQLite: an endless walk of a recursive view; PostgreSQL: a wait for a lock
// the test holds) until release(), or until something stops the statement.
// Each run of a statement through the condition is counted (runs()), so
// that the test knows a statement runs, and how often it was run.
//
// A hard hold keeps its statement even when it is stopped, until release()
// (SQLite: it waits in a function of the test's, where no interrupt reaches
// it; PostgreSQL: it takes the cancel and waits on): what runs beside a
// statement being stopped.
//
// Holds of their own (two statements held apart, one let go before the
// other) are HeldStatement objects of their own, up to four at a time.
//
// SQLite reaches the condition through functions of the test's own, which
// every connection opened after the first HeldStatement was made knows:
// end the connections that should run it first (ListCounter::waitForAll()).
//
//     HeldStatement held(db.engine());
//     ... start a read whose WHERE holds held.condition() ...
//     QVERIFY(held.waitForRuns(1));   // it runs, and stays running
//     ... stop it, or let it go: held.release() ...
#include "data/ConnectionSettings.h"

#include <QString>

class HeldStatement {
public:
    explicit HeldStatement(Engine engine, bool hard = false);
    ~HeldStatement();  // lets go
    HeldStatement(const HeldStatement&) = delete;
    HeldStatement& operator=(const HeldStatement&) = delete;

    // True for every row; holds the statement while held.
    QString condition() const;
    // The runs through the condition since this object was made.
    int runs() const;
    // Waits (handling events) until `n` runs have reached the condition;
    // false after 20 s.
    bool waitForRuns(int n) const;
    // Lets every statement held go on, and any run later pass.
    void release();

    static constexpr int kHolds = 4;

private:
    Engine m_engine;
    int m_hold = 0;  // which of the kHolds
    bool m_hard = false;
    bool m_held = true;
    qint64 m_runsBefore = 0;
};
