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

int Sum(const std::vector<int>& values) {
  int sum = 0;
  for (int v : values) sum += v;
  return sum;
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

int ZQPageHeaderHeight(const IZQDrawSurface& dc) {
  const ZQTextMetrics tm = dc.GetTextMetrics();
  const int dpi = dc.GetLogPixelsY();
  return dpi / 4 + tm.internalLeading + tm.height + dpi / 10 + tm.height;
}

int ZQPageFooterHeight(const IZQDrawSurface& dc) {
  const int dpi = dc.GetLogPixelsY();
  return dpi / 10 + dc.GetTextMetrics().height + dpi / 4;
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
  // A cell wider than its column runs on over the next ones, whole; only
  // the rectangle's right edge, beyond which the page holds nothing, ends it
  // in "...". Columns not laid out are not bounded.
  const int width = GetColumnWidth(column);
  DrawCell(dc, text, column, width > 0 ? std::max(0, m_nInnerRight - m_nInnerLeft - GetColumnOffset(column)) : -1);
}

void CZQPrtRect::PrintRow(IZQDrawSurface& dc, const std::vector<std::string>& texts) {
  const int count = std::min(static_cast<int>(texts.size()), m_nColumns);
  const int space = dc.GetTextWidth(" ");
  for (int i = 0; i < count; ++i) {
    const std::string& text = texts[static_cast<size_t>(i)];
    if (text.empty() || GetColumnWidth(i) == 0) continue;
    const int offset = GetColumnOffset(i);
    // The room up to the rectangle's edge, or up to one space before the
    // next text of the line.
    int room = std::max(0, m_nInnerRight - m_nInnerLeft - offset);
    for (int j = i + 1; j < count; ++j)
      if (!texts[static_cast<size_t>(j)].empty() && GetColumnWidth(j) != 0) {
        room = std::min(room, std::max(0, GetColumnOffset(j) - offset - space));
        break;
      }
    DrawCell(dc, text, i, room);
  }
}

void CZQPrtRect::DrawCell(IZQDrawSurface& dc, const std::string& text, int column, int room) {
  if (text.empty()) return;
  // A column laid out without width is not printed.
  if (GetColumnWidth(column) == 0) return;
  const int offset = GetColumnOffset(column);
  // Most cells fit: they are drawn as they stand, without a copy.
  if (FitsWhole(dc, text, room)) {
    dc.DrawText(m_nInnerLeft + offset, m_nCurLine, text);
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

std::vector<std::vector<int>> CZQPrtRect::LineTextWidths(const IZQDrawSurface& dc, const ListColumnInfo* columns,
                                                         const CZQListModel* list, const std::vector<int>& headers,
                                                         int firstRow, int endRow) const {
  const int rows = list ? std::max(0, endRow - std::max(0, firstRow)) : 0;
  std::vector<std::vector<int>> widths(static_cast<size_t>(rows) + 1, std::vector<int>(static_cast<size_t>(m_nColumns)));
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsColumnPrinted(columns, list, i)) continue;
    widths[0][static_cast<size_t>(i)] = headers[static_cast<size_t>(i)];
    for (int line = 1; line <= rows && i < list->GetColumnCount(); ++line) {
      const std::string& text = list->GetText(std::max(0, firstRow) + line - 1, i);
      widths[static_cast<size_t>(line)][static_cast<size_t>(i)] = text.empty() ? 0 : std::max(1, dc.GetTextWidth(text));
    }
  }
  return widths;
}

std::vector<int> CZQPrtRect::ApartWidths(const ListColumnInfo* columns, const CZQListModel* list,
                                         const std::vector<std::vector<int>>& texts, int gap, int cap) const {
  // Each line (the headings, then the rows) notes where its next text may
  // start: after its last text so far and a gap. A column starts where the
  // lines that have a text in it allow, never before the column before it.
  // A text wider than the cap counts as the cap wide.
  std::vector<int> free(texts.size(), 0);
  std::vector<int> offsets(static_cast<size_t>(m_nColumns), 0);
  std::vector<int> widths(static_cast<size_t>(m_nColumns), 0);
  const auto textWidth = [&](size_t line, int column) {
    const int w = texts[line][static_cast<size_t>(column)];
    return cap > 0 ? std::min(w, cap) : w;
  };
  int at = 0, end = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsColumnPrinted(columns, list, i)) continue;
    for (size_t line = 0; line < texts.size(); ++line)
      if (textWidth(line, i) > 0) at = std::max(at, free[line]);
    offsets[static_cast<size_t>(i)] = at;
    for (size_t line = 0; line < texts.size(); ++line)
      if (const int w = textWidth(line, i); w > 0) {
        free[line] = at + w + gap;
        end = std::max(end, at + w);
      }
    // A printed column is at least one unit wide.
    end = std::max(end, at + 1);
    at += 1;
  }
  int previous = -1;
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsColumnPrinted(columns, list, i)) continue;
    if (previous >= 0)
      widths[static_cast<size_t>(previous)] = offsets[static_cast<size_t>(i)] - offsets[static_cast<size_t>(previous)];
    previous = i;
  }
  if (previous >= 0) widths[static_cast<size_t>(previous)] = end - offsets[static_cast<size_t>(previous)];
  return widths;
}

void CZQPrtRect::SetColumns(IZQDrawSurface& dc, const ListColumnInfo* columns, int count, const CZQListModel* list,
                            bool headings, bool differencesMode, int firstRow, int endRow) {
  m_nColumns = std::max(0, count);
  m_offsets.assign(static_cast<size_t>(m_nColumns), 0);
  m_widths.assign(static_cast<size_t>(m_nColumns), 0);
  if (m_nColumns == 0) return;
  const int m = dc.GetTextWidth("M");
  const int sp = 2 * dc.GetTextWidth(" ");
  // The headers are measured in the bold font they are drawn in.
  ZQFontDesc bold = dc.GetFont();
  bold.face = dc.GetFontFace();
  bold.weight = 700;
  bold.underline = true;
  // A text is drawn whole when it leaves one space of its font before the
  // next column: a header counts the bold space beyond a plain one.
  const int space = dc.GetTextWidth(" ");
  std::vector<int> headers(static_cast<size_t>(m_nColumns), 0);
  {
    const ZQFontDesc old = dc.SelectFont(bold);
    for (int i = 0; i < m_nColumns; ++i)
      if (IsColumnPrinted(columns, list, i))
        headers[static_cast<size_t>(i)] = std::max(0, dc.GetTextWidth(HeaderText(columns[i]) + " ") - space);
    dc.SelectFont(old);
  }
  // Each column asks for its print characters or its header, whichever is
  // wider (`wanted`), and needs its header and its widest cell on the rows
  // it prints (`needed`).
  std::vector<int> wanted(static_cast<size_t>(m_nColumns), 0);
  std::vector<int> needed(static_cast<size_t>(m_nColumns), 0);
  const int widest = dc.GetTextMetrics().maxCharWidth;
  if (list) endRow = std::min(endRow, list->GetRowCount());
  for (int i = 0; i < m_nColumns; ++i) {
    if (!IsColumnPrinted(columns, list, i)) continue;
    const auto c = static_cast<size_t>(i);
    int cells = 0;
    for (int row = std::max(0, firstRow); list && row < endRow && i < list->GetColumnCount(); ++row) {
      const std::string& text = list->GetText(row, i);
      // A text too short to be wider than the widest so far is not measured.
      if (widest > 0 && text.size() * static_cast<size_t>(widest) <= static_cast<size_t>(cells)) continue;
      cells = std::max(cells, dc.GetTextWidth(text));
    }
    needed[c] = std::max(headers[c], cells) + sp;
    wanted[c] = std::max({columns[i].printWidth * m, headers[c], cells}) + sp;
  }
  int totalWanted = 0, totalNeeded = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    totalWanted += wanted[static_cast<size_t>(i)];
    totalNeeded += needed[static_cast<size_t>(i)];
  }
  m_offsets[0] = differencesMode ? 3 * m : 0;
  const int room = std::max(0, m_nInnerRight - m_nInnerLeft - m_offsets[0]);
  // What each column gets when all shrink in proportion to what they ask.
  std::vector<int> shrunk(static_cast<size_t>(m_nColumns), 0);
  bool shrunkKeepsTexts = true;
  for (int i = 0; i < m_nColumns; ++i) {
    const auto c = static_cast<size_t>(i);
    shrunk[c] = ZQMulDiv(wanted[c], std::min(room, totalWanted), totalWanted);
    if (shrunk[c] < needed[c]) shrunkKeepsTexts = false;
  }
  if (totalWanted <= room || shrunkKeepsTexts) {
    m_widths = totalWanted > 0 ? shrunk : wanted;
  } else if (totalNeeded <= room) {
    // Every text stays whole; the room beyond that is shared in proportion
    // to what each column asked for beyond its texts.
    const int spare = room - totalNeeded;
    const int asked = totalWanted - totalNeeded;
    for (int i = 0; i < m_nColumns; ++i) {
      const auto c = static_cast<size_t>(i);
      m_widths[c] = needed[c] + ZQMulDiv(wanted[c] - needed[c], spare, asked);
    }
  } else if (const std::vector<int> apart = [&] {
               const std::vector<std::vector<int>> texts =
                   LineTextWidths(dc, columns, list, headers, firstRow, endRow);
               // Two spaces between the texts of a line where the page has
               // room for them, else one.
               std::vector<int> widths = ApartWidths(columns, list, texts, sp, 0);
               if (Sum(widths) > room) widths = ApartWidths(columns, list, texts, space, 0);
               if (Sum(widths) <= room) return widths;
               // A line holds more text than the page: the widest texts are
               // cut, as little as keeps the others whole. The largest cap
               // on a text's width with which the texts fit apart, at least
               // room for "...": the texts past it end in "..." before the
               // next text of their line (PrintRow).
               int low = dc.GetTextWidth("..."), high = 0;
               for (const std::vector<int>& line : texts)
                 for (int w : line) high = std::max(high, w);
               if (low >= high || Sum(ApartWidths(columns, list, texts, space, low)) > room) return widths;
               while (low < high) {
                 const int cap = low + (high - low + 1) / 2;
                 if (Sum(ApartWidths(columns, list, texts, space, cap)) <= room)
                   low = cap;
                 else
                   high = cap - 1;
               }
               return ApartWidths(columns, list, texts, space, low);
             }();
             Sum(apart) <= room) {
    // Not every column can be as wide as its widest text, but a cell runs
    // on over the cells after it that are empty on its line: the columns
    // are as narrow as keeps every text of every line before the next text
    // of that line (the widest texts cut where a line holds more text than
    // the page), and the room left is shared in proportion to what the
    // columns asked for. No text runs into another.
    const int spare = room - Sum(apart);
    for (int i = 0; i < m_nColumns; ++i) {
      const auto c = static_cast<size_t>(i);
      // Shares rounded down: together they never pass the room.
      const int64_t share = static_cast<int64_t>(wanted[c]) * spare / std::max(1, totalWanted);
      m_widths[c] = apart[c] + (apart[c] > 0 ? static_cast<int>(share) : 0);
    }
  } else {
    // Not even the narrowest cut lets the texts fit: the columns that need
    // least keep their texts whole, and those that need most share the room
    // left evenly; their longer cells run on over the columns after them
    // that are empty on their line and end in "..." before the next text.
    std::vector<int> order;
    for (int i = 0; i < m_nColumns; ++i)
      if (needed[static_cast<size_t>(i)] > 0) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return needed[static_cast<size_t>(a)] < needed[static_cast<size_t>(b)]; });
    int left = room;
    for (size_t k = 0; k < order.size(); ++k) {
      const auto c = static_cast<size_t>(order[k]);
      const int share = left / static_cast<int>(order.size() - k);
      m_widths[c] = std::min(needed[c], share);
      left -= m_widths[c];
    }
  }
  for (int j = 1; j < m_nColumns; ++j)
    m_offsets[static_cast<size_t>(j)] = m_offsets[static_cast<size_t>(j - 1)] + m_widths[static_cast<size_t>(j - 1)];
  if (!headings) return;
  NewLine(dc);
  const ZQFontDesc old = dc.SelectFont(bold);
  std::vector<std::string> headerTexts(static_cast<size_t>(m_nColumns));
  for (int i = 0; i < m_nColumns; ++i)
    if (IsColumnPrinted(columns, list, i)) headerTexts[static_cast<size_t>(i)] = HeaderText(columns[i]);
  PrintRow(dc, headerTexts);
  NewLine(dc);
  dc.SelectFont(old);
}
