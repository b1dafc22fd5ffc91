#pragma once
// The layouts give the widths of grid columns in twips. Every grid shows
// them at ten twips a pixel, so that a time of 1800 stands on one line and
// the columns keep the proportions the layouts give them.
namespace twips {
constexpr int pixels(int twips) { return twips / 10; }
}
