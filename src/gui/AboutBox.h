#pragma once
#include <QWidget>

class QLabel;

namespace kelp {
class Shell;
}

namespace kelp::gui {

// The about box: a small borderless card with rounded corners, made once
// and shown without blocking the window. A press on it, Esc, or another
// window taking the focus, hides it; its two links go to the desktop's opener.
class AboutBox : public QWidget {
  Q_OBJECT
 public:
  AboutBox(Shell& shell, QWidget* parent);

  // Centred on the screen of `over`.
  void ShowCentred(QWidget* over);

  static constexpr const char* kMail = "dev@kelpmark.org";
  static constexpr const char* kHomePage = "https://kelpmark.org/";

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QLabel* Link(const QString& text, const QString& target, const QString& colour);
  Shell& shell_;
};

}  // namespace kelp::gui
