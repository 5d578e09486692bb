// The drawing interface on a cairo context: pages laid out in device units of
// a chosen resolution (dots per inch) on paper of a chosen size. CZQPdfSurface
// writes the pages into a PDF file, without any display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "views/ZQDrawSurface.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// Paper in inches times 100 (Letter: 850 x 1100).
struct ZQPaper {
  int widthHundredths = 850;
  int heightHundredths = 1100;
};

class CZQCairoSurface : public IZQDrawSurface {
public:
  // Draws on `cr` (not owned), scaled from points to `dpi` device units;
  // the printable area is the paper less `margin` device units on every
  // side, and its top left corner is the origin.
  CZQCairoSurface(cairo_t* cr, int dpi, ZQPaper paper, int margin = 0);
  ~CZQCairoSurface() override;
  CZQCairoSurface(const CZQCairoSurface&) = delete;
  CZQCairoSurface& operator=(const CZQCairoSurface&) = delete;

  int GetLogPixelsX() const override { return m_nDpi; }
  int GetLogPixelsY() const override { return m_nDpi; }
  int GetHorzRes() const override { return m_nWidth - 2 * m_nMargin; }
  int GetVertRes() const override { return m_nHeight - 2 * m_nMargin; }
  int GetPhysicalWidth() const override { return m_nWidth; }
  int GetPhysicalHeight() const override { return m_nHeight; }

  ZQFontDesc SelectFont(const ZQFontDesc& font) override;
  ZQFontDesc GetFont() const override { return m_font; }
  std::string GetFontFace() const override { return m_font.face; }
  ZQTextMetrics GetTextMetrics() const override;
  int GetTextWidth(const std::string& text) const override;

  void DrawText(int x, int y, const std::string& text, ZQTextAlign align = ZQTextAlign::Left) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;

protected:
  cairo_t* Context() const { return m_pCr; }
  // Shows the glyphs of the texts drawn since the last time.
  void FlushText();
  // Shows everything drawn on the page so far: the texts, then the lines.
  void FlushPage();

private:
  void ApplyFont();

  cairo_t* m_pCr;
  int m_nDpi;
  int m_nWidth;
  int m_nHeight;
  int m_nMargin;
  ZQFontDesc m_font;
  double m_dSize = 0;  // the font size in device units
  // The selected font's extents, in device units.
  struct SExtents {
    double ascent = 0, descent = 0, height = 0, maxAdvance = 0;
  } m_extents;
  ZQTextMetrics m_metrics;  // m_extents rounded as GetTextMetrics gives them
  // Texts drawn and not yet shown, as glyphs in the selected font, and
  // each font's size, extents and the glyphs of the characters met so far.
  struct SGlyphs;
  std::unique_ptr<SGlyphs> m_pGlyphs;
  // Lines drawn on the page and not yet stroked (x1, y1, x2, y2).
  struct SLine {
    double x1, y1, x2, y2;
  };
  std::vector<SLine> m_lines;
};

// Pages into a PDF file, inside the least page margin (ZQPageMargin). The
// first page is open after construction.
class CZQPdfSurface : public CZQCairoSurface {
public:
  CZQPdfSurface(const std::string& path, int dpi = 600, ZQPaper paper = {});
  ~CZQPdfSurface() override;
  // Ends the current page and opens the next.
  void NewPage();
  // Ends the last page and closes the file; true when it was written.
  bool Finish();
  int GetPagesStarted() const { return m_nPages; }

private:
  struct Holder {
    cairo_surface_t* surface;
    cairo_t* cr;
  };
  static Holder Make(const std::string& path, ZQPaper paper);
  explicit CZQPdfSurface(Holder holder, int dpi, ZQPaper paper);

  cairo_surface_t* m_pSurface;
  int m_nPages = 1;
  bool m_bFinished = false;
};
