#pragma once
// The finance books' screens, registered for their commands.
void registerFinanceScreens();
