#include "strippicture.h"

#include "palette.h"

Drawing stripDrawing(const std::string& codes, int width, int left, int right)
{
    Drawing d;
    d.width = width;
    d.height = StripHeight;
    const auto codeAt = [&codes](int x) { return std::size_t(x) < codes.size() ? codes[std::size_t(x)] : ' '; };
    for (int x = left; x <= right;) {
        const char code = codeAt(x);
        int end = x;
        while (end + 1 <= right && codeAt(end + 1) == code)
            ++end;
        const double run = end - x + 1;
        if (code == ' ')
            d.fillRect(x, StripHeight / 2.0 - 1, run, 2, ModelColours.notYet);
        else if (const char* colour = stripColour(code))
            d.fillRect(x, 0, run, StripHeight, colour);
        x = end + 1;
    }
    return d;
}
