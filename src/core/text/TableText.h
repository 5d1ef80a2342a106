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
  const std::string& Cell(int col, int row) const;
  // Ignored outside the table.
  void SetCell(int col, int row, std::string text);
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

 private:
  int cols_;
  // By row; a row stores cells up to its last set one, never beyond Cols().
  std::vector<std::vector<std::string>> rows_;
};

inline constexpr int kStartColumnWidth = 64;

// A note's text read as a table, with the column widths of a fresh fill:
// every column starts at 64 pixels and widens to a wider text's width + 5.
struct TableFill {
  TableCells cells;
  std::vector<int> widths;  // one per column
};

// textWidth: a text's width in pixels in the grid's font.
TableFill TextToTable(std::string_view text, const std::function<int(std::string_view)>& textWidth);

// The written form of a table, lines joined by CR LF without a final break.
std::string TableToText(const TableCells& cells);

}  // namespace kelp
