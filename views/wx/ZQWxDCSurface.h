// The drawing interface on a wx device context: the printer's, the print
// preview's, or a memory bitmap's. The page's capabilities come from the
// printout (pixels per inch, the printable area, the paper); logical units
// are the page's pixels. Font heights are logical units too; the toolkit
// takes points, which the device context scales at its own font resolution
// (the screen's for a printout's preview), so the surface converts at that
// resolution. "Arial", "Arial Narrow" and "Courier New" are drawn with their
// metric-compatible Liberation faces.
#pragma once

#include "views/ZQDrawSurface.h"

class wxDC;

struct ZQWxPageCaps {
  int ppiX = 0;   // 0: the DC's own
  int ppiY = 0;
  int paperWidth = 0;   // device units; 0: the DC's width
  int paperHeight = 0;
  int pageWidth = 0;    // the printable area; 0: the DC's size
  int pageHeight = 0;
  int fontPPI = 0;      // the resolution the DC sizes point fonts at; 0: the DC's own
};

class CZQWxDCSurface : public IZQDrawSurface {
public:
  explicit CZQWxDCSurface(wxDC& dc, ZQWxPageCaps caps = {});
  ~CZQWxDCSurface() override;

  int GetLogPixelsX() const override { return m_caps.ppiX; }
  int GetLogPixelsY() const override { return m_caps.ppiY; }
  int GetHorzRes() const override;
  int GetVertRes() const override;
  int GetPhysicalWidth() const override { return m_caps.paperWidth; }
  int GetPhysicalHeight() const override { return m_caps.paperHeight; }

  ZQFontDesc SelectFont(const ZQFontDesc& font) override;
  ZQFontDesc GetFont() const override { return m_font; }
  // The face asked for counts as drawn when its Liberation face is.
  std::string GetFontFace() const override;
  ZQTextMetrics GetTextMetrics() const override;
  int GetTextWidth(const std::string& text) const override;

  void DrawText(int x, int y, const std::string& text, ZQTextAlign align = ZQTextAlign::Left) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;

private:
  void ApplyFont();

  wxDC& m_dc;
  ZQWxPageCaps m_caps;
  ZQFontDesc m_font;
};
