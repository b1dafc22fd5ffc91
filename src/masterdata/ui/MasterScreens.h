#pragma once
// Makes the product, warehouse and store screens reachable from their
// commands, and serves the picker's "新增" and the find dialogs' category
// button with the record dialogs here.
void registerMasterdataScreens();
