#pragma once
// What the tills of the parallel part spend a document, on the embedded
// store: the page cache's misses and hits of the till's connection, the time
// in the write turn, waiting for it and outside it (wall and the thread's
// processor time), and how often the turn came from another till.
//   install();                     once, before the tills start
//   start(connection);             on a till's thread, when its timed work starts
//   stop(connection);              on the same thread, when it ends (or pauses)
//   print(what, documents);        after the run: per document timed, then cleared
#include <QString>

namespace turnfigures {
void install();
void start(const QString& connection);
void stop(const QString& connection);
void print(const char* what, int documents);
}
