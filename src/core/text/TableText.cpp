/*
 * Turns a note's text into a grid of cells and back, and edits that grid. Cell texts lie end to
 * end in store_, spans_ holds the place and size of each, and a row points at a consecutive run of
 * spans. Edits append text and change spans rather than move bytes; Compact later rebuilds both
 * buffers. TextToTable appends cells line by line, then fixes the table's size and measures the
 * columns, while TableToText walks the rows into lines. References into the buffers hold only
 * until the next change.
 */
#include "text/TableText.h"
#include "text/Lines.h"

#include <algorithm>
#include <limits>

namespace kelp {

bool IsRowBreak(std::string_view line) {
  return FindByteRun(line, 0, '_', kRowBreakLine.size()) != std::string_view::npos;
}

TableCells::TableCells(int cols, int rows) : cols_(std::max(1, cols)), rows_(static_cast<size_t>(std::max(1, rows))) {}

// The constructor's own row is cleared so that row 0 comes from the input. Without input rows one
// blank row is added, which keeps Rows() at least 1; cells past cols are left out.
TableCells TableCells::FromRows(int cols, std::vector<std::vector<std::string>> rows) {
  TableCells t(cols, 1);
  t.rows_.clear();
  for (const auto& r : rows) {
    t.AppendRow();
    for (size_t c = 0; c < r.size() && c < static_cast<size_t>(t.cols_); ++c) t.AppendToLastRow(r[c]);
  }
  if (t.rows_.empty()) t.AppendRow();
  return t;
}

void TableCells::AppendRow() { rows_.push_back({spans_.size(), 0}); }

void TableCells::AppendToLastRow(std::string_view text) {
  if (rows_.empty()) AppendRow();
  RowSpans& row = rows_.back();
  if (row.count >= cols_) return;
  // A row can take another span only if its run ends where spans_ ends. When other spans were
  // added since, Regrow first moves this row's run to the end, so the new span follows it
  // directly.
  if (row.first + static_cast<size_t>(row.count) != spans_.size()) Regrow(row, row.count);
  spans_.push_back({store_.size(), text.size()});
  store_ += text;
  ++row.count;
}

void TableCells::Reserve(size_t bytes) { store_.reserve(bytes); }

std::string_view TableCells::Cell(int col, int row) const {
  if (row < 0 || row >= Rows() || col < 0) return {};
  const RowSpans& r = rows_[static_cast<size_t>(row)];
  if (col >= r.count) return {};
  const Span& s = spans_[r.first + static_cast<size_t>(col)];
  return std::string_view(store_).substr(s.at, s.size);
}

int TableCells::StoredInRow(int row) const {
  return row >= 0 && row < Rows() ? rows_[static_cast<size_t>(row)].count : 0;
}

// Copies the row's spans to the end of spans_ and fills up to count with empty ones; the texts in
// store_ stay put. The old run lies idle until Compact. References into spans_ taken before the
// call may dangle after it.
void TableCells::Regrow(RowSpans& row, int count) {
  const size_t first = spans_.size();
  for (int c = 0; c < count; ++c)
    spans_.push_back(c < row.count ? spans_[row.first + static_cast<size_t>(c)] : Span{store_.size(), 0});
  row.first = first;
  row.count = count;
}

// Edits call this last, because Compact keeps just what the rows point at and replaces spans_.
// With 200000 bytes in store_ the rewrite comes at 100001 unused bytes; up to 65536 unused bytes
// nothing is rewritten, however small the table.
void TableCells::Forget(size_t bytes) {
  unused_ += bytes;
  // Edits only ever add text: once most of the buffer is old text, it is
  // written anew with the cells that are left.
  if (unused_ > (1u << 16) && unused_ > store_.size() / 2) Compact();
}

void TableCells::Compact() {
  std::string store;
  std::vector<Span> spans;
  // An estimate only; std::min keeps the unsigned subtraction from wrapping around.
  store.reserve(store_.size() - std::min(unused_, store_.size()));
  for (RowSpans& r : rows_) {
    const size_t first = spans.size();
    for (int c = 0; c < r.count; ++c) {
      const Span& s = spans_[r.first + static_cast<size_t>(c)];
      spans.push_back({store.size(), s.size});
      store.append(store_, s.at, s.size);
    }
    r.first = first;
  }
  store_ = std::move(store);
  spans_ = std::move(spans);
  unused_ = 0;
}

void TableCells::SetCell(int col, int row, std::string_view text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  RowSpans& r = rows_[static_cast<size_t>(row)];
  if (col >= r.count) {
    // A cell past the stored ones already reads as empty, so an empty text needs no spans. Any
    // other text does: a row with 2 stored cells written at col 4 grows to 5, with cells 2 and 3
    // empty.
    if (text.empty()) return;
    Regrow(r, col + 1);
  }
  Span& s = spans_[r.first + static_cast<size_t>(col)];
  const size_t old = s.size;
  s = {store_.size(), text.size()};
  store_ += text;
  Forget(old);
}

void TableCells::SetSize(int cols, int rows) {
  cols_ = std::max(1, cols);
  rows_.resize(static_cast<size_t>(std::max(1, rows)), RowSpans{spans_.size(), 0});
  // Lowering count is what cuts cells off; raising cols_ leaves count alone, so added columns read
  // as empty.
  for (RowSpans& r : rows_) r.count = std::min(r.count, cols_);
}

void TableCells::InsertColumn(int col) {
  if (col < 0 || col > cols_) return;
  ++cols_;
  for (RowSpans& r : rows_) {
    if (col >= r.count) continue;
    const int count = r.count;
    Regrow(r, count + 1);
    // Runs from the right so that no span is overwritten before it is copied: A, B, C with col 1
    // becomes A, B, B, C, and the blank then replaces the first B.
    for (int c = count; c > col; --c) spans_[r.first + static_cast<size_t>(c)] = spans_[r.first + static_cast<size_t>(c) - 1];
    spans_[r.first + static_cast<size_t>(col)] = Span{store_.size(), 0};
  }
}

void TableCells::InsertRow(int row) {
  if (row < 0 || row > Rows()) return;
  rows_.insert(rows_.begin() + row, RowSpans{spans_.size(), 0});
}

void TableCells::DeleteColumn(int col, int minCols) {
  if (col < 0 || col >= cols_) return;
  size_t gone = 0;
  for (RowSpans& r : rows_) {
    if (col >= r.count) continue;
    Span* cells = spans_.data() + r.first;
    gone += cells[col].size;
    for (int c = col; c + 1 < r.count; ++c) cells[c] = cells[c + 1];
    --r.count;
  }
  if (cols_ > std::max(1, minCols)) --cols_;
  // Waits until every row is done, since Compact would replace spans_ while the loop still points
  // into it.
  Forget(gone);
}

void TableCells::DeleteRow(int row, int minRows) {
  if (row < 0 || row >= Rows()) return;
  size_t gone = 0;
  for (int c = 0; c < rows_[static_cast<size_t>(row)].count; ++c) gone += Cell(c, row).size();
  rows_.erase(rows_.begin() + row);
  if (Rows() < std::max(1, minRows)) AppendRow();
  Forget(gone);
}

std::vector<std::string> TableCells::Column(int col) const {
  std::vector<std::string> out;
  out.reserve(rows_.size());
  for (int r = 0; r < Rows(); ++r) out.emplace_back(Cell(col, r));
  return out;
}

std::vector<std::string> TableCells::Row(int row) const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(cols_));
  for (int c = 0; c < cols_; ++c) out.emplace_back(Cell(c, row));
  return out;
}

TableFill TextToTable(std::string_view text, const TextWidths& textWidths) {
  TableFill fill;
  // Its columns are counted as it fills.
  TableCells& cells = fill.cells;
  // With this limit AppendToLastRow drops no line while the real count is still unknown. The final
  // cols is greater than every stored column, so SetSize cuts nothing and columns[i] is a valid
  // index into widths.
  cells = TableCells(std::numeric_limits<int>::max(), 1);
  cells.Reserve(text.size());
  // The texts to measure and their columns, in order: the widths are asked
  // for all at once, so the grid can measure them side by side.
  std::vector<std::string_view> texts;
  std::vector<int> columns;
  // A header of two lines gives 3 columns; a later row reaching c = 3 raises that to 5. If the
  // first line is a row break, the 3 set here stands until a row needs more.
  int cols = 3;
  int c = 0;
  bool inHeader = true;
  auto take = [&](std::string_view line) {
    if (IsRowBreak(line)) {
      cells.AppendRow();
      c = 0;
      inHeader = false;
      return;
    }
    // A header line always sets the count, so a one-line header gives two
    // columns; a later row only raises it.
    if (inHeader || c >= cols) cols = c + 2;
    cells.AppendToLastRow(line);
    if (!line.empty()) {
      texts.push_back(line);
      columns.push_back(c);
    }
    ++c;
  };
  // The text's own lines: CR LF, a lone CR and a lone LF each end one; the
  // last break starts no further line. Lines are kept whole, however long.
  ForEachLine(text, take);

  cells.SetSize(cols, cells.Rows() == 1 ? 3 : cells.Rows());
  std::vector<int>& widths = fill.widths;
  widths.assign(static_cast<size_t>(cols), kStartColumnWidth);
  const std::vector<int> measured = texts.empty() ? std::vector<int>() : textWidths(texts);
  // In text order: a text wider than its column makes it that width + 5.
  for (size_t i = 0; i < texts.size() && i < measured.size(); ++i) {
    int& w = widths[static_cast<size_t>(columns[i])];
    // Widths of 70, 73 and 80 in one column give 75, still 75, then 85.
    if (measured[i] > w) w = measured[i] + 5;
  }
  return fill;
}

std::vector<int> EachTextWidth(const std::vector<std::string_view>& texts,
                               const std::function<int(std::string_view)>& textWidth) {
  std::vector<int> out;
  out.reserve(texts.size());
  for (const std::string_view t : texts) out.push_back(textWidth(t));
  return out;
}

TableFill TextToTable(std::string_view text, const std::function<int(std::string_view)>& textWidth) {
  return TextToTable(text, TextWidths([&](const std::vector<std::string_view>& texts) { return EachTextWidth(texts, textWidth); }));
}

std::string TableToText(const TableCells& cells) {
  const int rows = cells.Rows(), cols = cells.Cols();
  std::string out;
  size_t total = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cells.StoredInRow(r); ++c) total += cells.Cell(c, r).size() + 2;
  out.reserve(total + static_cast<size_t>(rows) * (kRowBreakLine.size() + 4));
  bool first = true;
  auto line = [&](std::string_view s) {
    if (!first) out += "\r\n";
    first = false;
    out += s;
  };
  for (int r = 0; r < rows; ++r) {
    // Empty cells are held back until a later cell has text: A, empty, B, empty is written as A, a
    // blank line and B. A row without any text still gets one blank line.
    int pending = 0;
    const int stored = cells.StoredInRow(r);
    for (int c = 0; c < stored; ++c) {
      const std::string_view cell = cells.Cell(c, r);
      if (cell.empty()) {
        ++pending;
        continue;
      }
      for (; pending > 0; --pending) line("");
      line(cell);
    }
    // Cells after the stored ones are empty.
    if (pending + cols - stored == cols) line("");
    // None after the last row, as TextToTable would start another row there.
    if (r != rows - 1) line(kRowBreakLine);
  }
  return out;
}

}  // namespace kelp
