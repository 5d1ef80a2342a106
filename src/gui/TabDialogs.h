#pragma once
// The category chooser (TFormCategories) and the category list editor
// (TEditForm) as Qt dialogs. They show a list and forward their buttons to
// the core's controller, which decides whether the dialog closes.
#include <QDialog>
#include <QPointer>

#include "ports/ListDialogs.h"

class QListWidget;
class QPushButton;

namespace kelp::gui {

class CategoryChooserDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CategoryChooserDialog(QWidget* parent);
  QListWidget* list() const { return list_; }
  void run(const QString& title, const QStringList& items, CategoryChooserController& controller);

 private:
  QListWidget* list_;
  CategoryChooserController* controller_ = nullptr;
};

// No close box and no Cancel: Escape and the window manager's close are
// ignored, and Close closes only when the controller agrees.
class ListEditorDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ListEditorDialog(QWidget* parent);
  QListWidget* list() const { return list_; }
  void run(const ListEditorCaptions& captions, const QStringList& items, ListEditorController& controller);
  // Escape presses Close, the one way out.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QListWidget* list_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* rename_;
  QPushButton* close_;
  ListEditorController* controller_ = nullptr;
  bool closing_ = false;
};

class QtTabDialogs : public CategoryChooserView, public ListEditorView {
 public:
  explicit QtTabDialogs(QWidget* parent) : parent_(parent) {}

  // CategoryChooserView
  void ShowModal(const std::string& title, const std::vector<std::string>& categories,
                 CategoryChooserController& controller) override;
  std::optional<int> SelectedIndex() const override;

  // ListEditorView
  void ShowModal(const ListEditorCaptions& captions, const std::vector<std::string>& items,
                 ListEditorController& controller) override;
  void SetItems(const std::vector<std::string>& items, std::optional<int> selected) override;

  // The dialogs, made at the first use and kept (for tests).
  CategoryChooserDialog* Chooser();
  ListEditorDialog* ListEditor();

 private:
  QWidget* parent_;
  QPointer<CategoryChooserDialog> chooser_;
  QPointer<ListEditorDialog> editor_;
  // Which of the two is shown, for SelectedIndex.
  QListWidget* shownList_ = nullptr;
};

}  // namespace kelp::gui
