// A picture as drawing primitives, laid out once and replayed by each renderer: the SVG writer
// here, QPainter in widgets/. Coordinates in logical pixels, y down; colours "#rrggbb".
#pragma once

#include <string>
#include <utility>
#include <vector>

struct DrawItem {
    enum Kind { FillRect, StrokeRect, Polyline, Text } kind = FillRect;
    std::vector<std::pair<double, double>> points;  // FillRect, StrokeRect: two corners; Polyline: its points
    std::string colour = "#000000";
    double lineWidth = 1;
    // Text: at points[0], anchored by its start, middle or end, its baseline at the point's y.
    enum Anchor { Start, Middle, End } anchor = Start;
    std::string text;
};

struct Drawing {
    int width = 0, height = 0;
    int fontPixels = 11;                     // every text's size
    std::string fontFamily = "DejaVu Sans";  // as CSS names it, fallbacks after the first
    std::string title;                       // the picture's name, where a format keeps one
    std::string description;                 // what it shows, where a format keeps one
    std::vector<DrawItem> items;  // in painting order

    void fillRect(double x, double y, double w, double h, const std::string& colour);
    void strokeRect(double x, double y, double w, double h, const std::string& colour);
    void line(double x1, double y1, double x2, double y2, const std::string& colour, double width = 1);
    void polyline(std::vector<std::pair<double, double>> points, const std::string& colour, double width);
    void text(double x, double baseline, DrawItem::Anchor anchor, std::string text, const std::string& colour);
};

// Words split into lines of at most width characters, at spaces, for text a picture must hold.
std::vector<std::string> wrappedText(const std::string& text, std::size_t width);

// Text as it may stand in SVG (or any XML) text and attributes: & < > " escaped.
std::string xmlEscaped(const std::string& text);

// The drawing as SVG, in vectors only.
std::string drawingSvg(const Drawing& drawing);
