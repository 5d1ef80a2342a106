#pragma once
#include <QElapsedTimer>
#include <QString>

#include "ports/Progress.h"

class QProgressDialog;
class QWidget;

namespace kelp::gui {

// A long task's progress in a modal box with Cancel, shown only once the
// task has run for showAfterMs: a short one shows nothing. While the box
// shows, Step lets the window repaint and Cancel be pressed; the modal box
// keeps every other input away from the window.
class QtProgress : public Progress {
 public:
  explicit QtProgress(QWidget* parent, int showAfterMs = 300);
  ~QtProgress() override;

  void Begin(const std::string& title, const std::string& label, int total) override;
  bool Step() override;
  void End() override;

  // The box while it shows; null otherwise.
  QProgressDialog* Box() const { return box_; }

 private:
  QWidget* parent_;
  int showAfterMs_;
  QElapsedTimer started_;
  QElapsedTimer sinceEvents_;
  QProgressDialog* box_ = nullptr;
  QString title_, label_;
  int total_ = 0;
  int done_ = 0;
};

}  // namespace kelp::gui
