#pragma once
// Warnings that are faults, not noise: Qt prints them and goes on, so a test
// would pass over them. Once armed (a database test arms it in its setup,
// after Qt Test has started its log), each such warning fails the test
// function under way; one printed on another thread fails the program at
// its end. Every other message goes on to Qt Test unchanged.
//   "QMutex: destroying locked mutex": a mutex freed while held, whose
//   locker then unlocks freed memory.

namespace warningguard {
// Puts the guard in front of the message handler in place; again: nothing.
void arm();
// How many forbidden warnings were printed since the program started.
int count();
}
