#pragma once
#include <QMainWindow>
#include <memory>

#include "base/FreedesktopTrash.h"
#include "ports/Ports.h"
#include "base/FileSystem.h"

class QComboBox;
class QDialog;

namespace kelp {
class WindowCore;
}

namespace kelp::gui {

class CommandWidgets;
class NoteEditor;
class QtDialogs;
class QtProgress;
class ShortcutFilter;
class TabStrip;
class TableGrid;
class QtTabDialogs;

// The main window: owns the widgets, implements the window's view ports and
// forwards every event to the core. It decides nothing.
class MainWindow : public QMainWindow, public FrameView, public CategoryBoxView {
  Q_OBJECT
 public:
  // dialogs: where prompts and messages go; null for the real modal boxes.
  explicit MainWindow(Dialogs* dialogs = nullptr, FileSystem* files = nullptr);
  ~MainWindow() override;

  // Runs the start-up sequence with the process's current directory.
  void Start();

  WindowCore& Core() { return *core_; }
  NoteEditor& Editor() { return *editor_; }
  TabStrip& UpperTabs() { return *tabs_; }
  TabStrip& LowerTabs() { return *subtabs_; }
  TableGrid& Grid() { return *grid_; }
  QComboBox& CategoryBox() { return *categoryBox_; }
  CommandWidgets& CommandBar() { return *commandWidgets_; }

  // FrameView
  void SetCaption(const std::string& caption) override;
  void ShowPopup(const std::string& menu, int x, int y) override;
  void ShowHelp(int topic) override;
  void ShowAbout() override;
  void Quit() override;

  // CategoryBoxView
  void SetItems(const std::vector<std::string>& items) override;
  void Select(int index) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<PosixFileSystem> ownFiles_;
  FileSystem* files_ = nullptr;
  std::unique_ptr<QtDialogs> ownDialogs_;
  QComboBox* categoryBox_;
  NoteEditor* editor_;
  TabStrip* tabs_;
  TabStrip* subtabs_;
  TableGrid* grid_;
  std::unique_ptr<QtTabDialogs> tabDialogs_;
  std::unique_ptr<FreedesktopTrash> trash_;
  std::unique_ptr<QtProgress> progress_;
  CommandWidgets* commandWidgets_;
  std::unique_ptr<WindowCore> core_;
  ShortcutFilter* shortcuts_ = nullptr;
  QDialog* help_ = nullptr;
  bool quitting_ = false;
};

}  // namespace kelp::gui
