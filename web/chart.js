// The page's pictures: drawings laid out by the C++ (chart/), replayed onto a canvas in device
// pixels. Nothing here places anything; it only scales what it is given.
"use strict";

const LongwireChart = (function () {
  // items: the drawing's items in painting order (lw_* answers: "fill", "stroke", "line", "text");
  // fontPixels and family: the drawing's font, in CSS pixels.
  function replay(g, items, dpr, fontPixels, family) {
    g.font = Math.round(fontPixels * dpr) + "px " + family;
    items.forEach(function (i) {
      if (i.fill !== undefined) {
        // every device pixel the rectangle touches, as the plotting area and its red columns are drawn
        const x = Math.floor(i.x * dpr),
          y = Math.floor(i.y * dpr);
        g.fillStyle = i.fill;
        g.fillRect(x, y, Math.ceil((i.x + i.w) * dpr) - x, Math.ceil((i.y + i.h) * dpr) - y);
      } else if (i.stroke !== undefined) {
        g.strokeStyle = i.stroke;
        g.lineWidth = Math.max(1, Math.round(dpr));
        g.strokeRect(i.x * dpr, i.y * dpr, i.w * dpr, i.h * dpr);
      } else if (i.line !== undefined) {
        g.strokeStyle = i.line;
        g.lineWidth = i.width * dpr;
        g.beginPath();
        i.points.forEach(function (p, k) {
          if (k) g.lineTo(p[0] * dpr, p[1] * dpr);
          else g.moveTo(p[0] * dpr, p[1] * dpr);
        });
        g.stroke();
      } else if (i.text !== undefined) {
        g.fillStyle = i.colour;
        g.textAlign = i.anchor;
        g.textBaseline = "alphabetic";
        g.fillText(i.text, Math.round(i.x * dpr), Math.round(i.y * dpr));
      }
    });
  }

  return { replay: replay };
})();
if (typeof module !== "undefined") module.exports = LongwireChart;
