#include "text/TableText.h"

#include <algorithm>

namespace kelp {

bool IsRowBreak(std::string_view line) { return line.find(kRowBreakLine) != std::string_view::npos; }

TableCells::TableCells(int cols, int rows) : cols_(std::max(1, cols)), rows_(static_cast<size_t>(std::max(1, rows))) {}

TableCells TableCells::FromRows(int cols, std::vector<std::vector<std::string>> rows) {
  TableCells t(cols, 1);
  t.rows_ = std::move(rows);
  if (t.rows_.empty()) t.rows_.emplace_back();
  for (auto& r : t.rows_) {
    if (r.size() > static_cast<size_t>(t.cols_)) r.resize(static_cast<size_t>(t.cols_));
    // Trailing empty cells read the same when not stored.
    while (!r.empty() && r.back().empty()) r.pop_back();
  }
  return t;
}

const std::string& TableCells::Cell(int col, int row) const {
  static const std::string kEmpty;
  if (row < 0 || row >= Rows() || col < 0) return kEmpty;
  const auto& r = rows_[static_cast<size_t>(row)];
  return static_cast<size_t>(col) < r.size() ? r[static_cast<size_t>(col)] : kEmpty;
}

void TableCells::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  auto& r = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(col) >= r.size()) {
    if (text.empty()) return;
    r.resize(static_cast<size_t>(col) + 1);
  }
  r[static_cast<size_t>(col)] = std::move(text);
}

void TableCells::SetSize(int cols, int rows) {
  cols_ = std::max(1, cols);
  rows_.resize(static_cast<size_t>(std::max(1, rows)));
  for (auto& r : rows_)
    if (r.size() > static_cast<size_t>(cols_)) r.resize(static_cast<size_t>(cols_));
}

void TableCells::InsertColumn(int col) {
  if (col < 0 || col > cols_) return;
  ++cols_;
  for (auto& r : rows_)
    if (static_cast<size_t>(col) < r.size()) r.insert(r.begin() + col, std::string());
}

void TableCells::InsertRow(int row) {
  if (row < 0 || row > Rows()) return;
  rows_.insert(rows_.begin() + row, std::vector<std::string>());
}

void TableCells::DeleteColumn(int col, int minCols) {
  if (col < 0 || col >= cols_) return;
  for (auto& r : rows_)
    if (static_cast<size_t>(col) < r.size()) r.erase(r.begin() + col);
  if (cols_ > std::max(1, minCols)) --cols_;
}

void TableCells::DeleteRow(int row, int minRows) {
  if (row < 0 || row >= Rows()) return;
  rows_.erase(rows_.begin() + row);
  if (Rows() < std::max(1, minRows)) rows_.emplace_back();
}

std::vector<std::string> TableCells::Column(int col) const {
  std::vector<std::string> out;
  out.reserve(rows_.size());
  for (int r = 0; r < Rows(); ++r) out.push_back(Cell(col, r));
  return out;
}

std::vector<std::string> TableCells::Row(int row) const {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(cols_));
  for (int c = 0; c < cols_; ++c) out.push_back(Cell(c, row));
  return out;
}

TableFill TextToTable(std::string_view text, const std::function<int(std::string_view)>& textWidth) {
  TableFill fill;
  std::vector<std::vector<std::string>> rows(1);
  std::vector<int>& widths = fill.widths;
  int cols = 3;
  int c = 0;
  bool inHeader = true;
  auto take = [&](std::string_view line) {
    if (IsRowBreak(line)) {
      rows.emplace_back();
      c = 0;
      inHeader = false;
      return;
    }
    // A header line always sets the count, so a one-line header gives two
    // columns; a later row only raises it.
    if (inHeader || c >= cols) cols = c + 2;
    rows.back().emplace_back(line);
    if (widths.size() <= static_cast<size_t>(c)) widths.resize(static_cast<size_t>(c) + 1, kStartColumnWidth);
    if (!line.empty()) {
      const int w = textWidth(line);
      if (w > widths[static_cast<size_t>(c)]) widths[static_cast<size_t>(c)] = w + 5;
    }
    ++c;
  };
  // The text's own lines: CR LF, a lone CR and a lone LF each end one; the
  // last break starts no further line. Lines are kept whole, however long.
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char ch = text[i];
    if (ch != '\r' && ch != '\n') continue;
    take(text.substr(start, i - start));
    if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) take(text.substr(start));

  const size_t rowCount = rows.size() == 1 ? 3 : rows.size();
  rows.resize(rowCount);
  widths.resize(static_cast<size_t>(cols), kStartColumnWidth);
  fill.cells = TableCells::FromRows(cols, std::move(rows));
  return fill;
}

std::string TableToText(const TableCells& cells) {
  const int rows = cells.Rows(), cols = cells.Cols();
  std::string out;
  size_t total = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) total += cells.Cell(c, r).size() + 2;
  out.reserve(total + static_cast<size_t>(rows) * (kRowBreakLine.size() + 4));
  bool first = true;
  auto line = [&](std::string_view s) {
    if (!first) out += "\r\n";
    first = false;
    out += s;
  };
  for (int r = 0; r < rows; ++r) {
    int pending = 0;
    for (int c = 0; c < cols; ++c) {
      const std::string& cell = cells.Cell(c, r);
      if (cell.empty()) {
        ++pending;
        continue;
      }
      for (; pending > 0; --pending) line("");
      line(cell);
    }
    if (pending == cols) line("");
    if (r != rows - 1) line(kRowBreakLine);
  }
  return out;
}

}  // namespace kelp
