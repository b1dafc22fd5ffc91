#pragma once
// Registers the journal, the draft list and the template list with the main frame.
void registerJournalScreens();
