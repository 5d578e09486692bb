// A drawing surface with fixed metrics that records what is drawn: every
// character is `charWidth` wide ("M" twice that), a line is `lineHeight`
// high. Lets the layout of printed pages be checked to the unit.
#pragma once

#include <string>
#include <vector>

#include "views/ZQDrawSurface.h"

class CZQRecordingSurface : public IZQDrawSurface {
public:
  struct Text {
    int x, y;
    std::string text;
    ZQTextAlign align;
    ZQFontDesc font;
  };
  struct Line {
    int x1, y1, x2, y2;
  };

  int charWidth = 10;
  int boldCharWidth = 0;  // a character's width in a bold font; 0: charWidth
  int lineHeight = 100;  // height; external leading 0
  int internalLeading = 10;
  int dpi = 600;
  int vertRes = 6000;
  int horzRes = 4800;
  int physicalWidth = 5100;
  // The face the surface reports for any asked face; empty: the asked one.
  std::string realFace;

  int GetLogPixelsX() const override { return dpi; }
  int GetLogPixelsY() const override { return dpi; }
  int GetHorzRes() const override { return horzRes; }
  int GetVertRes() const override { return vertRes; }
  int GetPhysicalWidth() const override { return physicalWidth; }
  int GetPhysicalHeight() const override { return vertRes; }
  ZQFontDesc SelectFont(const ZQFontDesc& font) override {
    ZQFontDesc old = m_font;
    m_font = font;
    fonts.push_back(font);
    return old;
  }
  ZQFontDesc GetFont() const override { return m_font; }
  std::string GetFontFace() const override { return realFace.empty() ? m_font.face : realFace; }
  ZQTextMetrics GetTextMetrics() const override {
    ZQTextMetrics tm;
    tm.height = lineHeight;
    tm.ascent = lineHeight * 3 / 4;
    tm.descent = lineHeight - tm.ascent;
    tm.internalLeading = internalLeading;
    return tm;
  }
  int GetTextWidth(const std::string& text) const override {
    int w = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        const int width = m_font.weight >= 700 && boldCharWidth > 0 ? boldCharWidth : charWidth;
        w += c == 'M' ? 2 * width : width;
      }
    return w;
  }
  void DrawText(int x, int y, const std::string& text, ZQTextAlign align) override {
    texts.push_back({x, y, text, align, m_font});
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }

  // The texts drawn, in order.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const Text& t : texts) out.push_back(t.text);
    return out;
  }

  std::vector<Text> texts;
  std::vector<Line> lines;
  std::vector<ZQFontDesc> fonts;

private:
  ZQFontDesc m_font{"Arial Narrow", -100, 400, false};
};
