#pragma once
// Entry of the program: options, start-up, main window.
class CMainFrame;
class Startup;

int runProgram(int argc, char** argv);

// Start-up through its windows (registration, sign-in, the store of this
// computer ...) up to the main window on show; nullptr when the program ends
// there instead, with its exit code in *exitCode.
CMainFrame* startWithWindows(Startup& startup, int* exitCode);
