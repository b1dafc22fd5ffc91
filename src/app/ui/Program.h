#pragma once
// Entry of the program: options, start-up, main window.
class CMainFrame;
class Startup;

int runProgram(int argc, char** argv);

// Start-up through its windows (registration, sign-in, the store of this
// computer ...) up to the main window on show; nullptr when the program ends
// there instead, with its exit code in *exitCode.
CMainFrame* startWithWindows(Startup& startup, int* exitCode);

// The normal end of a run, once its windows are gone: a list's count still
// under way ends, then this thread's connections close, the embedded store's
// looking at its statistics as it closes (a store used for less than an hour
// at a time has them from its first runs on).
void endProgram();
