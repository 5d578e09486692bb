#include "views/wx/ZQWxDCSurface.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <cstdlib>

namespace {
// The faces the printed pages ask for and the metric-compatible faces of
// this system that draw them.
const char* SystemFace(const std::string& face) {
  if (face == "Arial Narrow") return "Liberation Sans Narrow";
  if (face == "Courier New") return "Liberation Mono";
  if (face == "Arial") return "Liberation Sans";
  return nullptr;
}
}  // namespace

CZQWxDCSurface::CZQWxDCSurface(wxDC& dc, ZQWxPageCaps caps) : m_dc(dc), m_caps(caps) {
  const wxSize ppi = dc.GetPPI();
  const wxSize size = dc.GetSize();
  if (m_caps.ppiX <= 0) m_caps.ppiX = ppi.GetWidth() > 0 ? ppi.GetWidth() : 96;
  if (m_caps.ppiY <= 0) m_caps.ppiY = ppi.GetHeight() > 0 ? ppi.GetHeight() : 96;
  if (m_caps.paperWidth <= 0) m_caps.paperWidth = size.GetWidth();
  if (m_caps.paperHeight <= 0) m_caps.paperHeight = size.GetHeight();
  if (m_caps.fontPPI <= 0) m_caps.fontPPI = ppi.GetHeight() > 0 ? ppi.GetHeight() : m_caps.ppiY;
  m_dc.SetTextForeground(*wxBLACK);
  m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  m_dc.SetPen(*wxBLACK_PEN);
  m_font.face = std::string(dc.GetFont().IsOk() ? dc.GetFont().GetFaceName().utf8_str() : wxString().utf8_str());
  m_font.height = -(10 * m_caps.ppiY) / 72;
  ApplyFont();
}

CZQWxDCSurface::~CZQWxDCSurface() = default;

int CZQWxDCSurface::GetHorzRes() const { return m_caps.pageWidth > 0 ? m_caps.pageWidth : m_dc.GetSize().GetWidth(); }
int CZQWxDCSurface::GetVertRes() const {
  return m_caps.pageHeight > 0 ? m_caps.pageHeight : m_dc.GetSize().GetHeight();
}

void CZQWxDCSurface::ApplyFont() {
  // A height in logical units (negative: the character height, positive: the
  // cell; both are taken as the size), given to the toolkit in points at the
  // resolution the DC sizes fonts at.
  const int height = std::max(1, std::abs(m_font.height != 0 ? m_font.height : 10 * m_caps.ppiY / 72));
  wxFontInfo info(height * 72.0 / m_caps.fontPPI);
  const char* system = SystemFace(m_font.face);
  if (system)
    info.FaceName(system);
  else if (!m_font.face.empty())
    info.FaceName(wxString::FromUTF8(m_font.face));
  // Underlines are drawn as rules under the text (DrawText): the toolkit's
  // own underline of a font scaled down for the preview is drawn as a block.
  info.Weight(m_font.weight);
  m_dc.SetFont(wxFont(info));
}

ZQFontDesc CZQWxDCSurface::SelectFont(const ZQFontDesc& font) {
  const ZQFontDesc old = m_font;
  m_font = font;
  ApplyFont();
  return old;
}

std::string CZQWxDCSurface::GetFontFace() const {
  const std::string drawn(m_dc.GetFont().GetFaceName().utf8_str());
  const char* system = SystemFace(m_font.face);
  return system && drawn == system ? m_font.face : drawn;
}

ZQTextMetrics CZQWxDCSurface::GetTextMetrics() const {
  const wxFontMetrics fm = m_dc.GetFontMetrics();
  ZQTextMetrics tm;
  tm.height = fm.height;
  tm.ascent = fm.ascent;
  tm.descent = fm.descent;
  tm.internalLeading = fm.internalLeading;
  tm.externalLeading = fm.externalLeading;
  return tm;
}

int CZQWxDCSurface::GetTextWidth(const std::string& text) const {
  if (text.empty()) return 0;
  return m_dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
}

void CZQWxDCSurface::DrawText(int x, int y, const std::string& text, ZQTextAlign align) {
  if (text.empty()) return;
  const int width = GetTextWidth(text);
  const int left = align == ZQTextAlign::Right ? x - width : x;
  m_dc.DrawText(wxString::FromUTF8(text), left, y);
  if (m_font.underline) {
    const wxFontMetrics fm = m_dc.GetFontMetrics();
    const int base = y + fm.ascent + std::max(1, fm.descent / 2);
    DrawLine(left, base, left + width, base);
  }
}

void CZQWxDCSurface::DrawLine(int x1, int y1, int x2, int y2) {
  // About a third of a point wide on the page.
  m_dc.SetPen(wxPen(*wxBLACK, std::max(1, m_caps.ppiY / 150)));
  m_dc.DrawLine(x1, y1, x2, y2);
}
