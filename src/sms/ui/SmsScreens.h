#pragma once
// Makes the send dialog and the SMS platform page reachable from their
// commands, and lets the core's automatic notices open the page.
void registerSmsScreens();
