#pragma once
// Registers the document screens with the main frame.
void registerDocumentScreens();
