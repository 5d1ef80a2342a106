#include "files/PageLayout.h"

#include <algorithm>
#include <limits>

#include "text/ByteEscape.h"

namespace kelp {

PageLayout::PageLayout(Printer& printer)
    : printer_(printer),
      pageWidth_(printer.PageWidth()),
      pageHeight_(printer.PageHeight()),
      lineHeight_(printer.LineHeight()),
      // A font that reports no average width would put every stop at 0.
      tabWidth_(8 * std::max(printer.AverageCharWidth(), 1)),
      averageWidth_(std::max(printer.AverageCharWidth(), 1)),
      stopped_(printer.Aborted()) {}

void PageLayout::PrintLine(std::string_view line) {
  Write(line);
  if (!stopped_) NewLine();
}

void PageLayout::Write(std::string_view text) {
  size_t start = 0;
  while (!stopped_) {
    const size_t i = text.find_first_of("\t\r\n\f", start);
    if (i == std::string_view::npos) break;
    DrawRun(text.substr(start, i - start));
    start = i + 1;
    if (stopped_) return;
    switch (text[i]) {
      case '\t':
        x_ = (x_ / tabWidth_ + 1) * tabWidth_;
        if (x_ > pageWidth_) NewLine();
        break;
      case '\n':
        NewLine();
        break;
      case '\f':
        BreakPage();
        break;
      default:  // a carriage return alone
        break;
    }
  }
  if (!stopped_) DrawRun(text.substr(start));
}

void PageLayout::DrawRun(std::string_view run) {
  while (!run.empty() && !stopped_) {
    int width = 0;
    size_t n = Fit(run, pageWidth_ - x_, width);
    if (n == 0) {
      if (x_ > 0) {
        NewLine();
        continue;
      }
      // Not even one character fits a whole line: it is drawn alone, so the
      // text still moves on.
      n = DisplayCharLength(run, 0);
      width = printer_.TextWidth(run.substr(0, n));
    }
    if (!MakeRoom()) return;
    printer_.DrawText(x_, y_, run.substr(0, n));
    lineHasText_ = true;
    x_ += width;
    run.remove_prefix(n);
    if (!run.empty()) NewLine();
  }
}

void PageLayout::NewLine() {
  if (lineHasText_) {
    y_ += lineHeight_ + 2;
    if (y_ > pageHeight_ - 2 * (lineHeight_ + 2)) BreakPage();
  } else {
    y_ += lineHeight_;
    if (y_ > pageHeight_) BreakPage();
  }
  x_ = 0;
  lineHasText_ = false;
}

void PageLayout::BreakPage() {
  ++pendingPages_;
  x_ = 0;
  y_ = 0;
  lineHasText_ = false;
}

bool PageLayout::MakeRoom() {
  // Empty lines may go down to the page's very end; text drawn there would
  // be cut off.
  if (y_ > 0 && y_ + lineHeight_ > pageHeight_) {
    const int x = x_;
    BreakPage();
    x_ = x;
  }
  for (; pendingPages_ > 0 && !printer_.Aborted(); --pendingPages_) printer_.NewPage();
  stopped_ = printer_.Aborted();
  return !stopped_;
}

size_t PageLayout::Fit(std::string_view s, int room, int& width) {
  width = 0;
  if (room <= 0 || s.empty()) return 0;
  std::vector<size_t>& ends = ends_;  // ends[k]: bytes of the first k characters
  ends.assign(1, 0);
  auto reach = [&](size_t k) {
    while (ends.size() <= k && ends.back() < s.size()) ends.push_back(ends.back() + DisplayCharLength(s, ends.back()));
    return std::min(k, ends.size() - 1);
  };
  auto measure = [&](size_t k) { return printer_.TextWidth(s.substr(0, ends[k])); };

  // Most lines are shorter than the page: measured whole, once. Longer runs
  // start from the number of average characters the room holds.
  const size_t roomChars = static_cast<size_t>(room / averageWidth_) + 1;
  size_t k = s.size() <= 2 * roomChars ? std::numeric_limits<size_t>::max() : roomChars;
  size_t fits = 0, tooWide = 0;
  int wideWidth = 0;
  for (;;) {
    k = reach(k);
    const int w = measure(k);
    if (w > room) {
      tooWide = k;
      wideWidth = w;
      break;
    }
    fits = k;
    width = w;
    if (ends[k] == s.size()) return s.size();
    // On, in proportion to the width so far, at most twice as far.
    const size_t ahead = w > 0 ? static_cast<size_t>(double(k) * room / w) : 2 * k;
    k = std::clamp(ahead, k + 1, 2 * k);
  }
  // Guessing from the widths finds the end of even-width text at once;
  // every other step halves the range, for text that is not.
  bool guess = true;
  while (tooWide - fits > 1) {
    size_t mid = fits + (tooWide - fits) / 2;
    if (guess && wideWidth > width) {
      const double share = double(room - width) / double(wideWidth - width);
      mid = std::clamp(fits + static_cast<size_t>(share * double(tooWide - fits)), fits + 1, tooWide - 1);
    }
    guess = !guess;
    const int w = measure(mid);
    if (w <= room) {
      fits = mid;
      width = w;
    } else {
      tooWide = mid;
      wideWidth = w;
    }
  }
  return ends[fits];
}

}  // namespace kelp
