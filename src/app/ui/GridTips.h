#pragma once
// A grid's own tip shows wherever the mouse rests over its rows and the
// ground below them, as the tips of other controls do. (Qt's item views ask
// the cell under the mouse first, and a cell without a tip of its own hides
// whatever tip shows, the grid's too: the grid's tip came and went as the
// mouse moved over it.) For every grid the application shows from the call on.

void showGridTips();
