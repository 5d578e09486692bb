#include "views/ZQPrtRect.h"

#include <algorithm>
#include <cstdint>

#include "core/ZQStrings.h"

namespace {

constexpr int kFrameInset = 50;

// The length of the UTF-8 character that starts at byte i.
size_t CharLength(const std::string& text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, text.size() - i);
}

std::string HeaderText(const ListColumnInfo& column) {
  return column.headerId > 0 && ZQHasString(column.headerId) ? ZQLoadString(column.headerId) : std::string();
}

}  // namespace

int ZQMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  const int64_t q = c < 0 ? -static_cast<int64_t>(c) : c;
  const int64_t n = c < 0 ? -p : p;
  return static_cast<int>(n >= 0 ? (n + q / 2) / q : (n - q / 2) / q);
}

CZQPrtRect::CZQPrtRect(int left, int top, int right, int bottom, std::string title, bool framed)
    : m_nOuterTop(top),
      m_nCurLine(top),
      m_nOuterRight(right),
      m_nOuterLeft(left),
      m_nOuterBottom(bottom),
      m_strTitle(std::move(title)),
      m_bFramed(framed) {
  const int inset = framed ? kFrameInset : 0;
  m_nInnerLeft = left + inset;
  m_nInnerTop = top + inset;
  m_nInnerRight = right - inset;
  m_nInnerBottom = bottom - inset;
}

CZQPrtRect::~CZQPrtRect() = default;

int CZQPrtRect::NewLine(const IZQDrawSurface& dc) {
  m_nCurLine += ZQLineHeight(dc);
  return m_nCurLine;
}

int CZQPrtRect::GetColumnOffset(int column) const {
  if (column < 0 || column >= static_cast<int>(m_offsets.size())) return 0;
  return m_offsets[static_cast<size_t>(column)];
}

int CZQPrtRect::GetColumnWidth(int column) const {
  if (column < 0 || column >= static_cast<int>(m_widths.size())) return -1;
  return m_widths[static_cast<size_t>(column)];
}

bool CZQPrtRect::FitsWhole(const IZQDrawSurface& dc, const std::string& text, int room) {
  if (room < 0) return true;
  // A short text fits without being measured: it has no more characters
  // than bytes, none wider than the widest.
  const int widest = dc.GetTextMetrics().maxCharWidth;
  if (widest > 0 && text.size() * static_cast<size_t>(widest) <= static_cast<size_t>(room)) return true;
  return dc.GetTextWidth(text) <= room;
}

std::string CZQPrtRect::FitCell(const IZQDrawSurface& dc, const std::string& text, int room) {
  if (FitsWhole(dc, text, room)) return text;
  // The longest start of the text that fits beside the "...".
  const int limit = room - dc.GetTextWidth("...");
  if (limit < 0) return std::string();
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + CharLength(text, end);
    if (dc.GetTextWidth(text.substr(0, next)) > limit) break;
    end = next;
  }
  return text.substr(0, end) + "...";
}

void CZQPrtRect::PrintCell(IZQDrawSurface& dc, const std::string& text, int column) {
  const int offset = GetColumnOffset(column);
  // A cell stays inside its column (one space short of the next) and the
  // rectangle; columns not laid out are not bounded.
  int room = -1;
  const int width = GetColumnWidth(column);
  if (width >= 0) room = std::max(0, std::min(width, m_nInnerRight - m_nInnerLeft - offset) - dc.GetTextWidth(" "));
  // Most cells fit: they are drawn as they stand, without a copy.
  if (FitsWhole(dc, text, room)) {
    if (!text.empty()) dc.DrawText(m_nInnerLeft + offset, m_nCurLine, text);
    return;
  }
  const std::string shown = FitCell(dc, text, room);
  if (!shown.empty()) dc.DrawText(m_nInnerLeft + offset, m_nCurLine, shown);
}

bool CZQPrtRect::PrintLine(IZQDrawSurface& dc, const std::string& text) {
  const int space = dc.GetTextWidth(" ");
  const int room = m_nOuterRight - m_nOuterLeft - 2 * space;
  bool whole = true;
  if (dc.GetTextWidth(text) <= room) {
    dc.DrawText(m_nOuterLeft + space, m_nCurLine, text);
  } else {
    // Characters are taken from the start until the taken part is wider than
    // the room left beside the "...".
    const int limit = room - dc.GetTextWidth("...");
    size_t end = 0;
    while (end < text.size()) {
      end += CharLength(text, end);
      if (dc.GetTextWidth(text.substr(0, end)) > limit) break;
    }
    dc.DrawText(m_nOuterLeft + space, m_nCurLine, text.substr(0, end) + "...");
    whole = false;
  }
  NewLine(dc);
  return whole;
}

bool CZQPrtRect::IsColumnPrinted(const ListColumnInfo* columns, const CZQListModel* list, int column) {
  if (columns[column].defaultWidth < 1) return false;
  if (list && column < list->GetColumnCount() && list->GetWidth(column) < 1) return false;
  return true;
}

void CZQPrtRect::SetColumns(IZQDrawSurface& dc, const ListColumnInfo* columns, int count, const CZQListModel* list,
                            bool headings, bool differencesMode) {
  m_nColumns = std::max(0, count);
  m_offsets.assign(static_cast<size_t>(m_nColumns), 0);
  m_widths.assign(static_cast<size_t>(m_nColumns), 0);
  if (m_nColumns == 0) return;
  const int m = dc.GetTextWidth("M");
  const int sp = 2 * dc.GetTextWidth(" ");
  std::vector<int> widths(static_cast<size_t>(m_nColumns), 0);
  int total = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsColumnPrinted(columns, list, i)) continue;
    const int w = std::max(columns[i].printWidth * m, dc.GetTextWidth(HeaderText(columns[i]))) + sp;
    widths[static_cast<size_t>(i)] = w;
    total += w;
  }
  const int avail = std::min(m_nInnerRight - m_nInnerLeft, total);
  m_offsets[0] = differencesMode ? 3 * m : 0;
  for (int i = 0; i < m_nColumns; ++i)
    if (total > 0) m_widths[static_cast<size_t>(i)] = ZQMulDiv(widths[static_cast<size_t>(i)], avail, total);
  for (int j = 1; j < m_nColumns; ++j) {
    const int prev = widths[static_cast<size_t>(j - 1)];
    m_offsets[static_cast<size_t>(j)] =
        m_offsets[static_cast<size_t>(j - 1)] + (prev == 0 || total == 0 ? 0 : ZQMulDiv(prev, avail, total));
  }
  if (!headings) return;
  NewLine(dc);
  ZQFontSpec bold = dc.GetFont();
  bold.face = dc.GetFontFace();
  bold.weight = 700;
  bold.underline = true;
  const ZQFontSpec old = dc.SelectFont(bold);
  for (int i = 0; i < m_nColumns; ++i) {
    const std::string header = HeaderText(columns[i]);
    if (header.empty() || !IsColumnPrinted(columns, list, i)) continue;
    PrintCell(dc, header, i);
  }
  NewLine(dc);
  dc.SelectFont(old);
}
