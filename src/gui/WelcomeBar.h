#pragma once
#include <QFrame>

class QBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace kelp::gui {

// The first start's bar above the note: one line and two buttons, and a
// close button. It only shows and reports; the core decides when.
class WelcomeBar : public QFrame {
  Q_OBJECT
 public:
  explicit WelcomeBar(QWidget* parent = nullptr);
  void SetTexts(const QString& message, const QString& sample, const QString& help, const QString& close);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 signals:
  void sampleChosen();
  void helpChosen();
  void closeChosen();

 private:
  // The message beside the buttons, or above them in a narrow window.
  QBoxLayout* rows_;
  QWidget* buttons_;
  QLabel* message_;
  QPushButton* sample_;
  QPushButton* help_;
  QToolButton* close_;
};

}  // namespace kelp::gui
