/*
 * Records primitives into a Drawing's item list and later writes that list out as SVG text. The
 * shape methods append one item each, and the writer walks the items in the order they were added,
 * so what is added later paints over what came earlier. Coordinates go through one formatter and
 * titles, labels and the font name through one escaper. The line wrapper stands apart: it measures
 * in display columns and leaves placing the lines to its caller.
 */
#include "drawing.h"
#include "words.h"

#include "fixedtext.h"

namespace {

// Two decimals at most, "." whatever the locale (Qt sets the C library's from the environment).
std::string number(double v)
{
    std::string s = fixedText(v, 2);  // never "-0.00"
    // The two decimals put a point in the string, which stops this loop: 100 is "100.00", becomes
    // "100." here and "100" below, while 5.50 ends as "5.5".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

}  // namespace

std::vector<std::string> wrappedText(const std::string& text, std::size_t width)
{
    // Pieces a line may break after: a word up to a space, or one wide character (Japanese runs
    // without spaces, and breaks between any two of its characters); widths in columns, a wide
    // character two.
    std::vector<std::string> lines{std::string()};
    std::size_t used = 0;
    bool spaced = false;  // a space before the next piece
    std::string piece;
    const auto put = [&] {
        // Returns without touching spaced, so a run of spaces counts as one.
        if (piece.empty())
            return;
        const std::size_t w = displayColumns(piece);
        // With width 10, "long wire ant" puts "long" (4) and "wire" (4 + 1 + 4 = 9) on one line,
        // and "ant" (9 + 1 + 3 = 13) starts the next. A piece wider than width is not split: on an
        // empty line used is 0, so it goes there whole and overruns.
        if (used > 0 && used + (spaced ? 1 : 0) + w > width) {
            lines.emplace_back();
            // The space before the piece is dropped at a break, as it is at the start of the text.
            used = 0;
        } else if (used > 0 && spaced) {
            lines.back() += ' ';
            ++used;
        }
        lines.back() += piece;
        used += w;
        piece.clear();
        spaced = false;
    };
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const char32_t c = codePointAt(text, i, &n);
        if (c == ' ') {
            put();
            spaced = true;
            continue;
        }
        piece.append(text, i, n);
        if (isWide(c))
            put();
    }
    // The last word has no space after it to send it out.
    put();
    return lines;
}

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    // Going byte by byte is enough for UTF-8, whose multi-byte characters contain no ASCII bytes.
    // Each input byte is looked at once, so the & of an added entity is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void Drawing::fillRect(double x, double y, double w, double h, const std::string& colour)
{
    // Kept as two opposite corners, not as a size; the writer subtracts them again. The width and
    // anchor here only fill the fields.
    items.push_back({DrawItem::FillRect, {{x, y}, {x + w, y + h}}, colour, 1, DrawItem::Start, {}});
}

void Drawing::strokeRect(double x, double y, double w, double h, const std::string& colour)
{
    items.push_back({DrawItem::StrokeRect, {{x, y}, {x + w, y + h}}, colour, 1, DrawItem::Start, {}});
}

void Drawing::line(double x1, double y1, double x2, double y2, const std::string& colour, double width)
{
    items.push_back({DrawItem::Polyline, {{x1, y1}, {x2, y2}}, colour, width, DrawItem::Start, {}});
}

void Drawing::polyline(std::vector<std::pair<double, double>> points, const std::string& colour, double width)
{
    // Fewer than two points make no line, so nothing is recorded.
    if (points.size() >= 2)
        items.push_back({DrawItem::Polyline, std::move(points), colour, width, DrawItem::Start, {}});
}

void Drawing::text(double x, double baseline, DrawItem::Anchor anchor, std::string words, const std::string& colour)
{
    items.push_back({DrawItem::Text, {{x, baseline}}, colour, 1, anchor, std::move(words)});
}

std::string drawingSvg(const Drawing& d)
{
    // The viewBox equals the size, so one SVG unit is one logical pixel.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      std::to_string(d.width) + "\" height=\"" + std::to_string(d.height) + "\" viewBox=\"0 0 " +
                      std::to_string(d.width) + ' ' + std::to_string(d.height) + "\">\n";
    if (!d.title.empty())
        svg += "<title>" + xmlEscaped(d.title) + "</title>\n";
    if (!d.description.empty())
        svg += "<desc>" + xmlEscaped(d.description) + "</desc>\n";
    svg +=
        "<g font-family=\"" + xmlEscaped(d.fontFamily) + "\" font-size=\"" + std::to_string(d.fontPixels) + "px\">\n";
    for (const DrawItem& i : d.items) {
        switch (i.kind) {
        case DrawItem::FillRect:
        case DrawItem::StrokeRect: {
            const auto [x1, y1] = i.points[0];
            const auto [x2, y2] = i.points[1];
            // Rounding to two decimals also hides the residue of adding and subtracting x. The
            // outline's stroke is fixed at 1, whatever the item's lineWidth.
            svg += "<rect x=\"" + number(x1) + "\" y=\"" + number(y1) + "\" width=\"" + number(x2 - x1) +
                   "\" height=\"" + number(y2 - y1) + "\" shape-rendering=\"crispEdges\" " +
                   (i.kind == DrawItem::FillRect ? "fill=\"" + i.colour + "\""
                                                 : "fill=\"none\" stroke=\"" + i.colour + "\" stroke-width=\"1\"") +
                   "/>\n";
            break;
        }
        case DrawItem::Polyline: {
            svg += "<polyline fill=\"none\" stroke=\"" + i.colour + "\" stroke-width=\"" + number(i.lineWidth) +
                   "\" points=\"";
            for (std::size_t k = 0; k < i.points.size(); ++k)
                svg += (k ? " " : "") + number(i.points[k].first) + ',' + number(i.points[k].second);
            svg += "\"/>\n";
            break;
        }
        case DrawItem::Text: {
            const char* anchor = i.anchor == DrawItem::Start    ? "start"
                                 : i.anchor == DrawItem::Middle ? "middle"
                                                                : "end";
            svg += "<text x=\"" + number(i.points[0].first) + "\" y=\"" + number(i.points[0].second) + "\" fill=\"" +
                   i.colour + "\" text-anchor=\"" + anchor + "\">" + xmlEscaped(i.text) + "</text>\n";
            break;
        }
        }
    }
    return svg + "</g>\n</svg>\n";
}
