#pragma once
#include <QDialog>
#include <functional>

#include "ports/VersionsDialog.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kelp::gui {

// Earlier Versions: the versions on the left (time, size, whose), the
// selected one's text on the right, read-only; Restore takes it.
class QtVersionsDialog : public QDialog, public VersionsDialog {
  Q_OBJECT
 public:
  explicit QtVersionsDialog(QWidget* parent);

  std::optional<int> ChooseVersion(const VersionsDialogTexts& texts, const std::vector<VersionRow>& rows,
                                   const std::function<std::string(int)>& preview) override;

  QTreeWidget* List() const { return list_; }
  QPlainTextEdit* Preview() const { return preview_; }
  QPushButton* RestoreButton() const { return restore_; }

 private:
  QTreeWidget* list_;
  QPlainTextEdit* preview_;
  QPushButton* restore_;
  QPushButton* cancel_;
  std::function<std::string(int)> previewOf_;
  QString emptyText_;
};

}  // namespace kelp::gui
