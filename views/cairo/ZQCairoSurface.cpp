#include "views/cairo/ZQCairoSurface.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

struct CZQCairoSurface::SGlyphs {
  std::vector<cairo_glyph_t> glyphs;
};

namespace {

constexpr int kDefaultHeight = -10;  // points, turned into device units

}  // namespace

CZQCairoSurface::CZQCairoSurface(cairo_t* cr, int dpi, ZQPaper paper, int margin)
    : m_pCr(cr),
      m_nDpi(dpi > 0 ? dpi : 72),
      m_nWidth(paper.widthHundredths * m_nDpi / 100),
      m_nHeight(paper.heightHundredths * m_nDpi / 100),
      m_nMargin(std::clamp(margin, 0, std::min(m_nWidth, m_nHeight) / 4)),
      m_pGlyphs(std::make_unique<SGlyphs>()) {
  if (m_pCr) {
    cairo_scale(m_pCr, 72.0 / m_nDpi, 72.0 / m_nDpi);
    cairo_translate(m_pCr, m_nMargin, m_nMargin);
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
  cairo_font_extents_t fe;
  cairo_font_extents(m_pCr, &fe);
  m_extents = {fe.ascent, fe.descent, fe.height, fe.max_x_advance};
}

ZQFontSpec CZQCairoSurface::SelectFont(const ZQFontSpec& font) {
  if (font == m_font) return m_font;
  FlushText();
  const ZQFontSpec old = m_font;
  m_font = font;
  if (m_font.face.empty()) m_font.face = old.face;
  ApplyFont();
  return old;
}

ZQTextMetrics CZQCairoSurface::GetTextMetrics() const {
  ZQTextMetrics tm;
  if (!m_pCr) return tm;
  tm.ascent = static_cast<int>(std::lround(m_extents.ascent));
  tm.descent = static_cast<int>(std::lround(m_extents.descent));
  tm.height = tm.ascent + tm.descent;
  tm.internalLeading = std::max(0, tm.height - static_cast<int>(std::lround(m_dSize)));
  tm.externalLeading = std::max(0, static_cast<int>(std::lround(m_extents.height)) - tm.height);
  tm.maxCharWidth = static_cast<int>(std::ceil(m_extents.maxAdvance));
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
  // The width only where it places the text or its underline: a page of a
  // long list draws thousands of cells.
  const bool measured = align == ZQTextAlign::Right || m_font.underline;
  const int width = measured ? GetTextWidth(text) : 0;
  const int left = align == ZQTextAlign::Right ? x - width : x;
  // The glyphs are kept and shown together (FlushText): a page of a long
  // list is thousands of short texts, each a text object of its own else.
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(m_pCr);
  if (cairo_scaled_font_text_to_glyphs(font, left, y + m_extents.ascent, text.c_str(), static_cast<int>(text.size()),
                                       &glyphs, &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
    m_pGlyphs->glyphs.insert(m_pGlyphs->glyphs.end(), glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
  }
  if (m_font.underline) {
    FlushText();
    const double base = y + m_extents.ascent + std::max(1.0, m_extents.descent / 2);
    cairo_move_to(m_pCr, left, base);
    cairo_line_to(m_pCr, left + width, base);
    cairo_stroke(m_pCr);
  }
}

void CZQCairoSurface::FlushText() {
  std::vector<cairo_glyph_t>& glyphs = m_pGlyphs->glyphs;
  if (!m_pCr || glyphs.empty()) return;
  cairo_show_glyphs(m_pCr, glyphs.data(), static_cast<int>(glyphs.size()));
  glyphs.clear();
}

void CZQCairoSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (!m_pCr) return;
  FlushText();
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
    : CZQCairoSurface(holder.cr, dpi, paper, ZQPageMargin(dpi > 0 ? dpi : 72)), m_pSurface(holder.surface) {}

CZQPdfSurface::~CZQPdfSurface() {
  Finish();
  cairo_destroy(Context());
  cairo_surface_destroy(m_pSurface);
}

void CZQPdfSurface::NewPage() {
  if (m_bFinished) return;
  FlushText();
  cairo_show_page(Context());
  ++m_nPages;
}

bool CZQPdfSurface::Finish() {
  if (m_bFinished) return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
  FlushText();
  m_bFinished = true;
  cairo_surface_flush(m_pSurface);
  cairo_surface_finish(m_pSurface);
  return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
}
