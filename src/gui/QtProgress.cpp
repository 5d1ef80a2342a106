#include "QtProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressDialog>
#include <algorithm>

#include "Bytes.h"

namespace kelp::gui {

namespace {
// Events are let through this often: a step per note can be far quicker,
// and each pass through the event loop costs time the task could use.
constexpr int kEventsEveryMs = 25;
}  // namespace

QtProgress::QtProgress(QWidget* parent, int showAfterMs) : parent_(parent), showAfterMs_(showAfterMs) {}

QtProgress::~QtProgress() { delete box_; }

void QtProgress::Begin(const std::string& title, const std::string& label, int total) {
  End();
  title_ = FromBytes(title);
  label_ = FromBytes(label);
  total_ = std::max(0, total);
  done_ = 0;
  started_.start();
}

bool QtProgress::Step() {
  ++done_;
  if (!box_) {
    if (!started_.isValid() || started_.elapsed() < showAfterMs_) return true;
    box_ = new QProgressDialog(parent_);
    box_->setObjectName("ProgressBox");
    // The label shows the user's text: plain, never guessed as markup.
    auto* label = new QLabel(label_, box_);
    label->setTextFormat(Qt::PlainText);
    box_->setLabel(label);
    box_->setCancelButtonText(QStringLiteral("Cancel"));
    box_->setRange(0, total_);
    box_->setWindowTitle(title_);
    box_->setWindowModality(Qt::ApplicationModal);
    box_->setMinimumDuration(0);
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    box_->setValue(std::min(done_, total_));
    box_->show();
    QCoreApplication::processEvents();
    sinceEvents_.start();
  } else if (sinceEvents_.elapsed() >= kEventsEveryMs) {
    box_->setValue(std::min(done_, total_));
    QCoreApplication::processEvents();
    sinceEvents_.restart();
  }
  return !box_->wasCanceled();
}

void QtProgress::End() {
  started_.invalidate();
  if (!box_) return;
  box_->hide();
  box_->deleteLater();
  box_ = nullptr;
}

}  // namespace kelp::gui
