#pragma once
// Tab and Shift+Tab leave a grid for the next or the previous control, as
// they leave every other control; the arrow keys move inside the grid, and
// Tab in an open cell editor still goes on to the next cell that may be
// edited (documents/ui/DocumentGrid, the grid of every editable list). (Qt's grids walk
// their cells with Tab and wrap round at the end, so that a person on the
// keyboard could never get past a list to its buttons.) For every grid the
// application shows from the call on.

void letTabLeaveGrids();
