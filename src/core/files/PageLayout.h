#pragma once
// Plain-text printing: text laid out line under line from the top-left
// corner of the printable area, broken between characters at the page
// width, page after page. Characters are UTF-8 sequences; a byte that is not
// part of valid UTF-8 is one character.
#include <cstddef>
#include <string_view>
#include <vector>

#include "ports/Printer.h"

namespace kelp {

class PageLayout {
 public:
  // The printer's job has begun; text starts at the top of its first page.
  explicit PageLayout(Printer& printer);

  // One line of a printout: its text, then a line feed.
  void PrintLine(std::string_view line);

  // Text as it stands: a tab moves to the next stop (8 average character
  // widths apart) or, past the page width, to a new line; a form feed starts
  // a new page, a line feed a new line, and a lone carriage return does
  // nothing.
  void Write(std::string_view text);

  // The printer aborted the job; nothing more is drawn.
  bool Stopped() const { return stopped_; }

 private:
  void DrawRun(std::string_view run);
  void NewLine();
  void BreakPage();
  // Before text is drawn: the pages broken since the last text are begun,
  // and text that would reach below the page goes to the next one.
  bool MakeRoom();
  // Bytes of the longest run of whole characters at the start of `s` that
  // is at most `room` wide; its width in `width`.
  size_t Fit(std::string_view s, int room, int& width);

  Printer& printer_;
  int pageWidth_, pageHeight_, lineHeight_, tabWidth_, averageWidth_;
  int x_ = 0, y_ = 0;
  bool lineHasText_ = false;
  // Pages broken but not yet begun: a break after the last text of a job
  // leaves no blank page.
  int pendingPages_ = 0;
  bool stopped_ = false;
  std::vector<size_t> ends_;  // Fit's character ends, kept for its memory
};

}  // namespace kelp
