// The model along the chart as a picture: a column per pixel of the chart's plotting area, coloured
// by its code ('e' easy, 't' tuner, 'h' hard, 'n' a band that counts is not modelled there, ' ' not
// modelled yet: an empty track, '-' no wire the model takes: nothing), in the model's palette. Laid
// out once; the window's strip and the page's canvas replay it.
#pragma once

#include "drawing.h"

#include <string>

inline constexpr int StripHeight = 18;  // logical pixels

// codes: one per column of a strip `width` wide (the chart's); the columns from left to right (the
// plotting area's borders) are drawn, each run of one code as one rectangle.
Drawing stripDrawing(const std::string& codes, int width, int left, int right);
