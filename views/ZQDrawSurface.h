// The one drawing interface of printed pages: the printer, the print preview
// and a PDF file all draw through it. Positions are device units with y
// growing downwards; text is placed by the top of its cell, as the classic
// printer device context does. The capabilities are those a printed page is
// laid out with: pixels per inch, the printable height and the paper width.
#pragma once

#include <string>

struct ZQRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const ZQRect&) const = default;
};

// A font as a page asks for it. height < 0: the character height (without
// internal leading) in device units; > 0: the cell height; 0: the default.
struct ZQFontDesc {
  std::string face;
  int height = 0;
  int weight = 400;  // 400 normal, 700 bold
  bool underline = false;
  bool operator==(const ZQFontDesc&) const = default;
};

// The metrics of the selected font, in device units.
struct ZQTextMetrics {
  int height = 0;            // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;   // room for accents inside the height
  int externalLeading = 0;   // extra room between lines
  int maxCharWidth = 0;      // the widest character's advance; 0: not known
};

enum class ZQTextAlign { Left, Right };

class IZQDrawSurface {
public:
  virtual ~IZQDrawSurface() = default;

  // ---- capabilities ----
  virtual int GetLogPixelsX() const = 0;
  virtual int GetLogPixelsY() const = 0;
  // The printable area (HORZRES, VERTRES).
  virtual int GetHorzRes() const = 0;
  virtual int GetVertRes() const = 0;
  // The paper (PHYSICALWIDTH, PHYSICALHEIGHT).
  virtual int GetPhysicalWidth() const = 0;
  virtual int GetPhysicalHeight() const = 0;

  // ---- fonts ----
  // Selects the font and returns the one selected before.
  virtual ZQFontDesc SelectFont(const ZQFontDesc& font) = 0;
  virtual ZQFontDesc GetFont() const = 0;
  // The face the surface really draws with (the asked face when it has it).
  virtual std::string GetFontFace() const = 0;
  virtual ZQTextMetrics GetTextMetrics() const = 0;
  // The advance width of a UTF-8 text in the selected font.
  virtual int GetTextWidth(const std::string& text) const = 0;

  // ---- drawing ----
  // Left: the text starts at x; Right: the text ends at x. y is the top.
  virtual void DrawText(int x, int y, const std::string& text, ZQTextAlign align = ZQTextAlign::Left) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
};

// The page being printed: its number (from 1), the total, and the drawing
// rectangle that the header and footer shrink.
struct ZQPrintInfo {
  ZQRect draw;
  int page = 1;
  int minPage = 1;
  int maxPage = 0xFFFF;
  bool preview = false;
};

// The least margin a printed page keeps on every side, in device units of
// `dpi`: a quarter inch. A page surface whose printable area reaches nearer
// to the paper's edge (a PDF file, a preview) is inset by the difference.
inline int ZQPageMargin(int dpi) { return dpi / 4; }

// The line height of the selected font: height plus external leading.
inline int ZQLineHeight(const IZQDrawSurface& dc) {
  const ZQTextMetrics tm = dc.GetTextMetrics();
  return tm.height + tm.externalLeading;
}
