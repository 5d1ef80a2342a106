#pragma once
// The table form of a note's text: one cell per line, a row break at every
// line holding ten underscores. Pure text work, no views.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

// The line written between two rows.
inline constexpr std::string_view kRowBreakLine = "__________";

// A line holding ten underscores in a row anywhere starts the next row.
bool IsRowBreak(std::string_view line);

// The cells of a table: Cols() x Rows(), each at least 1. A cell outside
// the table reads as empty; cells cut off by shrinking are gone, so growing
// again brings back blank cells.
class TableCells {
 public:
  TableCells(int cols = 3, int rows = 3);
  // Takes rows of cells as they are (a row may be shorter than cols).
  static TableCells FromRows(int cols, std::vector<std::vector<std::string>> rows);

  int Cols() const { return cols_; }
  int Rows() const { return static_cast<int>(rows_.size()); }
  // Valid until the table next changes.
  std::string_view Cell(int col, int row) const;
  // How many cells of the row are stored; those after it are empty.
  int StoredInRow(int row) const;
  // Ignored outside the table.
  void SetCell(int col, int row, std::string_view text);
  void SetSize(int cols, int rows);

  // A blank column at col; the texts from col on move one to the right.
  void InsertColumn(int col);
  void InsertRow(int row);
  // The texts right of col move one to the left and the last column is
  // blank; the count then drops by one unless it is at minCols.
  void DeleteColumn(int col, int minCols);
  void DeleteRow(int row, int minRows);

  std::vector<std::string> Column(int col) const;  // rows 0 .. Rows()-1
  std::vector<std::string> Row(int row) const;     // columns 0 .. Cols()-1

  // Filling from a text: a new last row, then cells onto it.
  void AppendRow();
  void AppendToLastRow(std::string_view text);
  // Room for this many bytes of cell text.
  void Reserve(size_t bytes);

 private:
  // A table note holds a hundred thousand cells or more: their texts stand
  // end to end in one buffer, not in a string each.
  struct Span {
    size_t at = 0;
    size_t size = 0;
  };
  // Row r's cells are spans_[first, first + count), up to its last stored
  // one, never beyond Cols().
  struct RowSpans {
    size_t first = 0;
    int count = 0;
  };
  // Moves a row's spans to the end of spans_, room for `count` of them.
  void Regrow(RowSpans& row, int count);
  void Forget(size_t bytes);
  void Compact();

  int cols_;
  std::vector<RowSpans> rows_;
  std::vector<Span> spans_;
  std::string store_;
  size_t unused_ = 0;  // bytes of store_ no cell reads any longer
};

inline constexpr int kStartColumnWidth = 64;

// A note's text read as a table, with the column widths of a fresh fill:
// every column starts at 64 pixels and widens to a wider text's width + 5.
struct TableFill {
  TableCells cells;
  std::vector<int> widths;  // one per column
};

// textWidths: the widths in pixels, in the grid's font, of the texts
// given, in their order; asked once, for every cell that holds text.
using TextWidths = std::function<std::vector<int>(const std::vector<std::string_view>& texts)>;
TableFill TextToTable(std::string_view text, const TextWidths& textWidths);
// The same, asking for one text's width at a time.
TableFill TextToTable(std::string_view text, const std::function<int(std::string_view)>& textWidth);
// Many widths from a one-text measure, in the texts' order.
std::vector<int> EachTextWidth(const std::vector<std::string_view>& texts,
                               const std::function<int(std::string_view)>& textWidth);

// The written form of a table, lines joined by CR LF without a final break.
std::string TableToText(const TableCells& cells);

}  // namespace kelp
