#pragma once
// Makes CMirlApp::OpenPrintView open a new print view, on the print
// parameters of that moment, in a child frame of the main window.
void registerPrintScreens();
