#pragma once
// A printer with fixed metrics that records what is drawn, and print
// dialogs that answer from a script.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ports/PrintDialogs.h"
#include "ports/Printer.h"
#include "text/ByteEscape.h"

namespace kelp::test {

// Every character (as the editor counts them) is charWidth wide.
class FakePrinter : public Printer {
 public:
  int pageWidth = 100, pageHeight = 100, lineHeight = 10, charWidth = 10, averageWidth = 10;
  bool failToStart = false;
  int abortAfterDraws = -1;  // the job aborts once this many texts are drawn

  struct Draw {
    int page, x, y;
    std::string text;
    bool operator==(const Draw&) const = default;
  };
  std::vector<Draw> draws;
  std::vector<std::string> titles;  // one per job
  int ended = 0;
  int pages = 0;  // of the last job
  int callsWhileAborted = 0;
  bool inJob = false;
  mutable size_t measuredBytes = 0;

  void BeginDoc(const std::string& title) override {
    EXPECT_FALSE(inJob);
    titles.push_back(title);
    inJob = true;
    pages = 1;
    aborted_ = failToStart;
  }
  void NewPage() override {
    EXPECT_TRUE(inJob);
    if (aborted_) ++callsWhileAborted;
    ++pages;
  }
  void DrawText(int x, int y, std::string_view bytes) override {
    EXPECT_TRUE(inJob);
    if (aborted_) ++callsWhileAborted;
    draws.push_back({pages - 1, x, y, std::string(bytes)});
    if (static_cast<int>(draws.size()) == abortAfterDraws) aborted_ = true;
  }
  void EndDoc() override {
    EXPECT_TRUE(inJob);
    inJob = false;
    ++ended;
  }
  bool Aborted() const override { return aborted_; }
  int PageWidth() const override { return pageWidth; }
  int PageHeight() const override { return pageHeight; }
  int LineHeight() const override { return lineHeight; }
  int AverageCharWidth() const override { return averageWidth; }
  int TextWidth(std::string_view bytes) const override {
    measuredBytes += bytes.size();
    int chars = 0;
    for (size_t i = 0; i < bytes.size(); i += DisplayCharLength(bytes, i)) ++chars;
    return chars * charWidth;
  }

  // The texts drawn, one entry per printed line (page and height), in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    const Draw* last = nullptr;
    for (const auto& d : draws) {
      if (last && last->page == d.page && last->y == d.y) out.back() += d.text;
      else out.push_back(d.text);
      last = &d;
    }
    return out;
  }

 private:
  bool aborted_ = false;
};

inline std::ostream& operator<<(std::ostream& os, const FakePrinter::Draw& d) {
  return os << "{page " << d.page << " at " << d.x << "," << d.y << " \"" << d.text << "\"}";
}

class FakePrintDialogs : public PrintDialogs {
 public:
  int setups = 0;

  // Answers of the header prompt, in order; Cancel when they run dry.
  std::deque<std::optional<std::string>> headerAnswers;
  struct HeaderCall {
    std::string title, label, proposal;
  };
  std::vector<HeaderCall> headerCalls;

  // The OK presses of the selection dialog, in order: the rows selected and
  // the header as edited (nullopt: as shown). Cancel once they run dry.
  struct OkPress {
    std::vector<int> rows;
    std::optional<std::string> header;
  };
  std::deque<OkPress> okPresses;
  struct Shown {
    PrintTabsTexts texts;
    std::string header;
    std::vector<std::string> tabs;
    bool closedByOk = false;
  };
  std::vector<Shown> shown;
  std::vector<std::string> infos;

  void PrinterSetup() override { ++setups; }
  std::optional<std::string> AskHeader(const std::string& title, const std::string& label,
                                       const std::string& proposal) override {
    headerCalls.push_back({title, label, proposal});
    if (headerAnswers.empty()) return std::nullopt;
    auto a = headerAnswers.front();
    headerAnswers.pop_front();
    return a;
  }
  void ShowPrintTabs(const PrintTabsTexts& texts, const std::string& header, const std::vector<std::string>& tabs,
                     PrintTabsController& controller) override {
    shown.push_back({texts, header, tabs});
    while (!okPresses.empty()) {
      OkPress press = okPresses.front();
      okPresses.pop_front();
      if (controller.OnOkPressed(press.header.value_or(header), press.rows)) {
        shown.back().closedByOk = true;
        return;
      }
    }
  }
  void Info(const std::string& message) override { infos.push_back(message); }
};

}  // namespace kelp::test
