#include "views/cairo/ZQCairoSurface.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultHeight = -10;  // points, turned into device units

}  // namespace

CZQCairoSurface::CZQCairoSurface(cairo_t* cr, int dpi, ZQPaper paper)
    : m_pCr(cr),
      m_nDpi(dpi > 0 ? dpi : 72),
      m_nWidth(paper.widthHundredths * m_nDpi / 100),
      m_nHeight(paper.heightHundredths * m_nDpi / 100) {
  if (m_pCr) {
    cairo_scale(m_pCr, 72.0 / m_nDpi, 72.0 / m_nDpi);
    cairo_set_line_width(m_pCr, std::max(1.0, m_nDpi / 150.0));
  }
  m_font.face = "Sans";
  m_font.height = kDefaultHeight * m_nDpi / 72;
  ApplyFont();
}

CZQCairoSurface::~CZQCairoSurface() = default;

void CZQCairoSurface::ApplyFont() {
  if (!m_pCr) return;
  cairo_select_font_face(m_pCr, m_font.face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         m_font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  if (m_font.height < 0) {
    // A character height: the size of the em.
    m_dSize = -m_font.height;
  } else {
    const int cell = m_font.height > 0 ? m_font.height : -kDefaultHeight * m_nDpi / 72;
    // A cell height: the size whose ascent plus descent is that height.
    cairo_set_font_size(m_pCr, 100.0);
    cairo_font_extents_t fe;
    cairo_font_extents(m_pCr, &fe);
    const double cellAt100 = fe.ascent + fe.descent;
    m_dSize = cellAt100 > 0 ? cell * 100.0 / cellAt100 : cell;
  }
  cairo_set_font_size(m_pCr, m_dSize);
}

ZQFontSpec CZQCairoSurface::SelectFont(const ZQFontSpec& font) {
  const ZQFontSpec old = m_font;
  m_font = font;
  if (m_font.face.empty()) m_font.face = old.face;
  ApplyFont();
  return old;
}

ZQTextMetrics CZQCairoSurface::GetTextMetrics() const {
  ZQTextMetrics tm;
  if (!m_pCr) return tm;
  cairo_font_extents_t fe;
  cairo_font_extents(m_pCr, &fe);
  tm.ascent = static_cast<int>(std::lround(fe.ascent));
  tm.descent = static_cast<int>(std::lround(fe.descent));
  tm.height = tm.ascent + tm.descent;
  tm.internalLeading = std::max(0, tm.height - static_cast<int>(std::lround(m_dSize)));
  tm.externalLeading = std::max(0, static_cast<int>(std::lround(fe.height)) - tm.height);
  return tm;
}

int CZQCairoSurface::GetTextWidth(const std::string& text) const {
  if (!m_pCr || text.empty()) return 0;
  cairo_text_extents_t te;
  cairo_text_extents(m_pCr, text.c_str(), &te);
  return static_cast<int>(std::lround(te.x_advance));
}

void CZQCairoSurface::DrawText(int x, int y, const std::string& text, ZQTextAlign align) {
  if (!m_pCr || text.empty()) return;
  const int width = GetTextWidth(text);
  const int left = align == ZQTextAlign::Right ? x - width : x;
  cairo_font_extents_t fe;
  cairo_font_extents(m_pCr, &fe);
  cairo_move_to(m_pCr, left, y + fe.ascent);
  cairo_show_text(m_pCr, text.c_str());
  if (m_font.underline) {
    const double base = y + fe.ascent + std::max(1.0, fe.descent / 2);
    cairo_move_to(m_pCr, left, base);
    cairo_line_to(m_pCr, left + width, base);
    cairo_stroke(m_pCr);
  }
}

void CZQCairoSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (!m_pCr) return;
  cairo_move_to(m_pCr, x1, y1);
  cairo_line_to(m_pCr, x2, y2);
  cairo_stroke(m_pCr);
}

// ---------------------------------------------------------------- PDF

CZQPdfSurface::Holder CZQPdfSurface::Make(const std::string& path, ZQPaper paper) {
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), paper.widthHundredths * 0.72, paper.heightHundredths * 0.72);
  return {surface, cairo_create(surface)};
}

CZQPdfSurface::CZQPdfSurface(const std::string& path, int dpi, ZQPaper paper)
    : CZQPdfSurface(Make(path, paper), dpi, paper) {}

CZQPdfSurface::CZQPdfSurface(Holder holder, int dpi, ZQPaper paper)
    : CZQCairoSurface(holder.cr, dpi, paper), m_pSurface(holder.surface) {}

CZQPdfSurface::~CZQPdfSurface() {
  Finish();
  cairo_destroy(Context());
  cairo_surface_destroy(m_pSurface);
}

void CZQPdfSurface::NewPage() {
  if (m_bFinished) return;
  cairo_show_page(Context());
  ++m_nPages;
}

bool CZQPdfSurface::Finish() {
  if (m_bFinished) return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
  m_bFinished = true;
  cairo_surface_flush(m_pSurface);
  cairo_surface_finish(m_pSurface);
  return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
}
