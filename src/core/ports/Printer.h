#pragma once
// The printer as the page layout sees it: one job at a time on the printer
// chosen in the printer set-up, in device units, with the printable area's
// top-left corner at 0, 0. Text is bytes, shown as the editor shows them.
#include <string>
#include <string_view>

namespace kelp {

class Printer {
 public:
  virtual ~Printer() = default;

  // Starts a job named `title`, with its first page begun, in the note
  // editor's font (face, size, style and colour). A job that cannot start
  // is aborted at once.
  virtual void BeginDoc(const std::string& title) = 0;
  virtual void NewPage() = 0;
  // Draws text with the top-left corner of its line at x, y.
  virtual void DrawText(int x, int y, std::string_view bytes) = 0;
  // Ends the job and releases its pages to the printer. Called after every
  // BeginDoc, aborted or not.
  virtual void EndDoc() = 0;
  // The job failed or was cancelled: nothing more reaches the printer. The
  // printer itself has told the user why.
  virtual bool Aborted() const = 0;

  // The job's metrics, valid between BeginDoc and EndDoc.
  // The printable area of a page.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // The font's character height: the height of any printed text.
  virtual int LineHeight() const = 0;
  virtual int AverageCharWidth() const = 0;
  virtual int TextWidth(std::string_view bytes) const = 0;
};

}  // namespace kelp
