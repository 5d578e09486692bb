#include "views/cairo/ZQCairoSurface.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kDefaultHeight = -10;  // points, turned into device units

// A character's glyph in a font and how far it moves the pen.
struct SGlyph {
  unsigned long index = 0;
  double xAdvance = 0, yAdvance = 0;
};

// The length of the UTF-8 sequence at `at` and its character; 0 when the
// bytes there are not a whole, well-formed sequence.
size_t DecodeUtf8(const std::string& text, size_t at, uint32_t& ch) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  if (lead < 0x80) {
    ch = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) length = 2, ch = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, ch = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, ch = lead & 0x07;
  else return 0;
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kLeast[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// The glyphs of the texts drawn and not yet shown, and for each font asked
// for, its size and extents and the glyph of every character met so far: a
// page of a long list draws and measures thousands of short texts and
// selects its fonts again for every header and footer, and the font's own
// look-up of a character is many times dearer than a table's.
struct CZQCairoSurface::SGlyphs {
  struct SFont {
    double size = 0;  // in device units
    SExtents extents;
    ZQTextMetrics metrics;
    // The characters below 128 in a table, the others in a map.
    std::array<SGlyph, 128> ascii{};
    std::bitset<128> asciiKnown;
    std::unordered_map<uint32_t, SGlyph> other;
  };
  std::vector<cairo_glyph_t> pending;
  using Key = std::tuple<std::string, bool, int>;  // face, bold, height asked for
  std::map<Key, SFont> fonts;
  SFont* current = nullptr;

  // The glyphs of a text from (x, y) on, as the font lays them out, after
  // those already in `into`; false (nothing added) when the text is not
  // well-formed UTF-8 or the font has no glyph for a character.
  bool Layout(cairo_scaled_font_t* font, const std::string& text, double x, double y,
              std::vector<cairo_glyph_t>& into) {
    const size_t start = into.size();
    for (size_t at = 0; at < text.size();) {
      size_t length = 0;
      const SGlyph* glyph = Next(font, text, at, length);
      if (!glyph) {
        into.resize(start);
        return false;
      }
      into.push_back({glyph->index, x, y});
      x += glyph->xAdvance;
      y += glyph->yAdvance;
      at += length;
    }
    return true;
  }

  // The advance of a text (the sum of its characters' advances).
  bool Advance(cairo_scaled_font_t* font, const std::string& text, double& advance) {
    advance = 0;
    for (size_t at = 0; at < text.size();) {
      size_t length = 0;
      const SGlyph* glyph = Next(font, text, at, length);
      if (!glyph) return false;
      advance += glyph->xAdvance;
      at += length;
    }
    return true;
  }

private:
  // The glyph of the character at `at` and its `length` in bytes; null when
  // the bytes there are not a well-formed character or the font has none.
  const SGlyph* Next(cairo_scaled_font_t* font, const std::string& text, size_t at, size_t& length) {
    if (!current) return nullptr;
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80 && current->asciiKnown[lead]) {
      length = 1;
      return &current->ascii[lead];
    }
    uint32_t ch = 0;
    length = DecodeUtf8(text, at, ch);
    return length ? Find(font, ch, text, at, length) : nullptr;
  }

  // The glyph of the character `ch`, the `length` bytes of `text` at `at`.
  const SGlyph* Find(cairo_scaled_font_t* font, uint32_t ch, const std::string& text, size_t at, size_t length) {
    if (ch >= 0x80) {
      const auto known = current->other.find(ch);
      if (known != current->other.end()) return &known->second;
    }
    const std::string utf8 = text.substr(at, length);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
      return nullptr;
    SGlyph glyph;
    const bool one = count == 1;
    if (one) {
      cairo_text_extents_t te;
      cairo_scaled_font_glyph_extents(font, glyphs, 1, &te);
      glyph = {glyphs[0].index, te.x_advance, te.y_advance};
    }
    cairo_glyph_free(glyphs);
    if (!one || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (ch < 0x80) {
      current->ascii[ch] = glyph;
      current->asciiKnown.set(ch);
      return &current->ascii[ch];
    }
    return &current->other.emplace(ch, glyph).first->second;
  }
};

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
  const auto [it, added] = m_pGlyphs->fonts.try_emplace({m_font.face, m_font.weight >= 600, m_font.height});
  SGlyphs::SFont& font = it->second;
  m_pGlyphs->current = &font;
  if (!added) {
    // Asked for before: its size and extents are known.
    cairo_set_font_size(m_pCr, font.size);
    m_dSize = font.size;
    m_extents = font.extents;
    m_metrics = font.metrics;
    return;
  }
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
  ZQTextMetrics& tm = m_metrics;
  tm = ZQTextMetrics{};
  tm.ascent = static_cast<int>(std::lround(m_extents.ascent));
  tm.descent = static_cast<int>(std::lround(m_extents.descent));
  tm.height = tm.ascent + tm.descent;
  tm.internalLeading = std::max(0, tm.height - static_cast<int>(std::lround(m_dSize)));
  tm.externalLeading = std::max(0, static_cast<int>(std::lround(m_extents.height)) - tm.height);
  tm.maxCharWidth = static_cast<int>(std::ceil(m_extents.maxAdvance));
  font.size = m_dSize;
  font.extents = m_extents;
  font.metrics = m_metrics;
}

ZQFontDesc CZQCairoSurface::SelectFont(const ZQFontDesc& font) {
  if (font == m_font) return m_font;
  FlushText();
  const ZQFontDesc old = m_font;
  m_font = font;
  if (m_font.face.empty()) m_font.face = old.face;
  ApplyFont();
  return old;
}

ZQTextMetrics CZQCairoSurface::GetTextMetrics() const { return m_pCr ? m_metrics : ZQTextMetrics{}; }

int CZQCairoSurface::GetTextWidth(const std::string& text) const {
  if (!m_pCr || text.empty()) return 0;
  double advance = 0;
  if (!m_pGlyphs->Advance(cairo_get_scaled_font(m_pCr), text, advance)) return 0;
  return static_cast<int>(std::lround(advance));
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
  // A text that is not well-formed is not drawn.
  m_pGlyphs->Layout(cairo_get_scaled_font(m_pCr), text, left, y + m_extents.ascent, m_pGlyphs->pending);
  if (m_font.underline) {
    const double base = y + m_extents.ascent + std::max(1.0, m_extents.descent / 2);
    m_lines.push_back({static_cast<double>(left), base, static_cast<double>(left + width), base});
  }
}

void CZQCairoSurface::FlushText() {
  std::vector<cairo_glyph_t>& glyphs = m_pGlyphs->pending;
  if (!m_pCr || glyphs.empty()) return;
  cairo_show_glyphs(m_pCr, glyphs.data(), static_cast<int>(glyphs.size()));
  glyphs.clear();
}

// The lines of a page are stroked together when the page ends: every line
// and every text is black, so the order they are painted in shows nowhere,
// and a stroke between two texts would end the PDF's text object and start
// another (a page of reports underlines a hundred column captions).
void CZQCairoSurface::DrawLine(int x1, int y1, int x2, int y2) {
  if (!m_pCr) return;
  m_lines.push_back({static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                     static_cast<double>(y2)});
}

void CZQCairoSurface::FlushPage() {
  FlushText();
  if (!m_pCr || m_lines.empty()) return;
  cairo_new_path(m_pCr);
  for (const SLine& line : m_lines) {
    cairo_move_to(m_pCr, line.x1, line.y1);
    cairo_line_to(m_pCr, line.x2, line.y2);
  }
  cairo_stroke(m_pCr);
  m_lines.clear();
}

// ---------------------------------------------------------------- PDF

CZQPdfSurface::Holder CZQPdfSurface::Make(const std::string& path, ZQPaper paper) {
  cairo_surface_t* surface =
      cairo_pdf_surface_create(path.c_str(), paper.widthHundredths * 0.72, paper.heightHundredths * 0.72);
  return {surface, cairo_create(surface)};
}

CZQPdfSurface::CZQPdfSurface(const std::string& path, int dpi, ZQPaper paper)
    : CZQPdfSurface(Make(path, paper), dpi, paper) {}

namespace {
// cairo compresses each page in a zlib stream of its own, whose state (a
// quarter of a megabyte) is made when the page ends and freed at once. With
// the C library's default the heap hands that memory back to the system
// every time and takes it again for the next page, which costs more than
// writing the page: the heap keeps that much free for reuse instead.
void KeepPageStreamMemory() {
  static std::once_flag once;
  std::call_once(once, [] { mallopt(M_TRIM_THRESHOLD, 4 << 20); });
}
}  // namespace

CZQPdfSurface::CZQPdfSurface(Holder holder, int dpi, ZQPaper paper)
    : CZQCairoSurface(holder.cr, dpi, paper, ZQPageMargin(dpi > 0 ? dpi : 72)), m_pSurface(holder.surface) {
  KeepPageStreamMemory();
}

CZQPdfSurface::~CZQPdfSurface() {
  Finish();
  cairo_destroy(Context());
  cairo_surface_destroy(m_pSurface);
}

void CZQPdfSurface::NewPage() {
  if (m_bFinished) return;
  FlushPage();
  cairo_show_page(Context());
  ++m_nPages;
}

bool CZQPdfSurface::Finish() {
  if (m_bFinished) return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
  FlushPage();
  m_bFinished = true;
  cairo_surface_flush(m_pSurface);
  cairo_surface_finish(m_pSurface);
  return cairo_surface_status(m_pSurface) == CAIRO_STATUS_SUCCESS;
}
