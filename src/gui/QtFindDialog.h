#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

#include "ports/FindDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kelp::gui {

// Find in Notebook: the query, match case and whole word, and the matches
// streaming into a list while the search runs; Stop ends it, a row shows
// its match. It stays open beside the window.
class QtFindDialog : public QDialog, public FindDialog {
  Q_OBJECT
 public:
  explicit QtFindDialog(QWidget* parent);

  std::function<void(const std::string& text, bool matchCase, bool wholeWord)> onFind;
  std::function<void(int row)> onRow;

  void Show() override;
  void Clear() override;
  void Add(const FoundRow& row) override;
  bool KeepGoing() override;
  void Finished(int found, bool stopped) override;

  QLineEdit* Query() const { return query_; }
  QTreeWidget* List() const { return list_; }
  QLabel* Status() const { return status_; }

 protected:
  // While a search runs, input for other windows is held back: the walk
  // must not see the notebook change under it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void StartOrStop();

  QLineEdit* query_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWord_;
  QPushButton* find_;
  QTreeWidget* list_;
  QLabel* status_;
  QElapsedTimer sinceEvents_;
  bool running_ = false;
  bool stopRequested_ = false;
};

}  // namespace kelp::gui
