#pragma once
// Entry of the program: options, start-up, main window.
int runProgram(int argc, char** argv);
