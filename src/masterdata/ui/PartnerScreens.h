#pragma once
// Makes the partner, customer, employee and finance account screens
// reachable from their commands, and serves the picker's "新增" for those
// kinds with their record dialogs.
void registerPartnerScreens();
