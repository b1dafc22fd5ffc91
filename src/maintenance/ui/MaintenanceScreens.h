#pragma once
// Registers the system maintenance screens with ScreenRegistry.
void registerMaintenanceScreens();
