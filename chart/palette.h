// The colours every edition paints the model with, in one place: the verdicts (told apart with any
// colour vision), a length the model does not model, one not modelled yet, the model's SWR curves
// (at the transformer and at the radio) and a measured sweep's. The window, the SVG and PNG writers and the page all
// take them from here.
#pragma once

struct ModelPalette {
    const char* easy;
    const char* tuner;
    const char* hard;
    const char* unmodelled;
    const char* notYet;
    const char* curve;
    const char* measured;
    const char* atRadio;  // the SWR the radio sees through a feed line
};
inline constexpr ModelPalette ModelColours{"#0072b2", "#f0e442", "#d55e00", "#b8b8b8",
                                           "#9a9a9a", "#0046c8", "#e07000", "#009e73"};

// The colour of a column of the strip by its code ('e' easy, 't' tuner, 'h' hard, 'n' a band that
// counts is not modelled there); nullptr for a column painted in none.
inline const char* stripColour(char code)
{
    switch (code) {
    case 'e': return ModelColours.easy;
    case 't': return ModelColours.tuner;
    case 'h': return ModelColours.hard;
    case 'n': return ModelColours.unmodelled;
    default: return nullptr;
    }
}
