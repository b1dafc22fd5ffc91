#pragma once
// Registers every screen and command of the program with ScreenRegistry.
void registerScreens();
// The commands the shell carries out itself (operator, defaults, exit, web
// pages, about box).
void registerShellCommands();
