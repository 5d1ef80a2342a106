#pragma once
#include <functional>
#include <QMainWindow>
#include <memory>

#include "base/FreedesktopTrash.h"
#include "ports/FindDialog.h"
#include "ports/Ports.h"
#include "ports/VersionsDialog.h"
#include "ports/SettingsBackend.h"
#include "base/FileSystem.h"
#include "base/WorkerThread.h"

class QComboBox;
class QLabel;
class QDialog;

class QSystemTrayIcon;
class QTranslator;

namespace kelp {
class WindowCore;
}

class QTimer;

namespace kelp::gui {

class QtFolderWatch;
class QtCopiesView;

class ButtonPictureCache;
class FileDropCatcher;
class CommandWidgets;
class NoteEditor;
class QtClipboard;
class QtShell;
class QtFindDialog;
class QtVersionsDialog;
class AboutBox;
class QtClock;
class QtDialogs;
class QtRegional;
class QtFileDialogs;
class QtPasswordPrompt;
class QtColourDialog;
class QtFontDialog;
class ImageView;
class QtProgress;
class QtPrinter;
class QtPrintDialogs;
class ShortcutFilter;
class TabStrip;
class TableGrid;
class QtTabDialogs;
class WelcomeBar;

// The main window: owns the widgets, implements the window's view ports and
// forwards every event to the core. It decides nothing.
class MainWindow : public QMainWindow, public FrameView, public CategoryBoxView {
  Q_OBJECT
 public:
  // dialogs: where prompts and messages go; null for the real modal boxes.
  // settings: where the settings live; null for the user's own file.
  explicit MainWindow(Dialogs* dialogs = nullptr, FileSystem* files = nullptr, SettingsBackend* settings = nullptr);
  ~MainWindow() override;

  // The notebook folder the user named (command line, KELPMARK_NOTEBOOK):
  // it opens in place of the stored one. Set before the start.
  void SetNamedFolder(const std::string& folder) { namedFolder_ = folder; }
  // Runs the start-up sequence with the process's current directory.
  void Start();
  // Loads the settings, shows the window, and opens the notebook once the
  // first frame is drawn, so a large first note does not keep the window
  // from appearing. Until then the editor takes no typing.
  void ShowThenStart();

  // A close with nobody to answer (a termination signal): a note that
  // cannot be saved is kept aside rather than asked about.
  void CloseUnattended();
  // A drop of files, wherever on the window it lands.
  void TakeDroppedFiles(QDropEvent* event);

  WindowCore& Core() { return *core_; }
  NoteEditor& Editor() { return *editor_; }
  ImageView& Images() { return *images_; }
  TabStrip& UpperTabs() { return *tabs_; }
  TabStrip& LowerTabs() { return *subtabs_; }
  TableGrid& Grid() { return *grid_; }
  QComboBox& CategoryBox() { return *categoryBox_; }
  CommandWidgets& CommandBar() { return *commandWidgets_; }

  // FrameView
  void SetCaption(const std::string& caption) override;
  void ShowPopup(MenuId menu, int x, int y) override;
  void ShowHelp(int topic) override;
  void ShowAbout() override;
  void Quit() override;
  bool ShiftHeld() const override;
  void SetStayOnTop(bool onTop) override;
  void SetVerticalBarLeft(bool left) override;
  void SetHandCursors(bool bars, bool upperTabs, bool lowerTabs) override;
  void SetBarTexture(bool on) override;
  void SetTrayActive(bool active) override;
  void RestoreWindow() override;
  WindowPlace Place() const override;
  void SetPlace(const WindowPlace& place) override;
  using FrameView::CallSoon;
  void CallSoon(SoonSlot slot, int ms, std::function<void()> fn) override;
  void CallOnWindowThread(std::function<void()> fn) override;
  void ShowNotice(const std::string& text) override;
  void SetToolkitLanguage(const std::string& code) override;
  void ShowWelcome(const WelcomeTexts& texts) override;
  void HideWelcome() override;

  // CategoryBoxView
  void SetItems(const std::vector<std::string>& items) override;
  void Select(int index) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The folder, settings and options, once; false when already started.
  bool PrepareStart();
  // The notebook and its first note, once the window is drawn.
  void OpenFirstNotebook();
  // The window manager has framed the window: the stored place is fitted
  // with the real frame.
  void WindowFramed();
  void RefreshPicturesSoon();
  // The picture surface covers the note's view, the editor's or the grid's.
  void PlaceImageSurface();
  // A first start (no place kept): the made size, fitted to the screen with
  // room for a frame.
  void FitFirstSize();
  // The window, frame included, moved and shrunk into its screen's free
  // area where it is not.
  void KeepOnScreen();
  // Minimised or maximised, as the settings ask.
  void ShowState(const WindowPlace& place);

 protected:

 private:
  QtFindDialog& Find();
  QtVersionsDialog& Versions();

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
  std::unique_ptr<QtClipboard> clipboard_;
  std::unique_ptr<QtShell> shell_;
  QtFolderWatch* folderWatch_ = nullptr;
  std::unique_ptr<QtCopiesView> copies_;
  AboutBox* about_ = nullptr;
  QtFindDialog* findDialog_ = nullptr;          // made on first use, through findPort_
  QtVersionsDialog* versionsDialog_ = nullptr;  // likewise, through versionsPort_
  std::unique_ptr<FindDialog> findPort_;
  std::unique_ptr<VersionsDialog> versionsPort_;
  QSystemTrayIcon* tray_ = nullptr;
  bool trayActive_ = false;
  std::unique_ptr<QtClock> clock_;
  std::unique_ptr<QtRegional> regional_;
  std::unique_ptr<QtFileDialogs> fileDialogs_;
  std::unique_ptr<QtPasswordPrompt> passwords_;
  std::unique_ptr<QtColourDialog> colours_;
  std::unique_ptr<QtFontDialog> fonts_;
  std::unique_ptr<SettingsBackend> ownSettings_;
  ImageView* images_ = nullptr;
  std::unique_ptr<QtProgress> progress_;
  std::unique_ptr<QtPrinter> printer_;
  std::unique_ptr<QtPrintDialogs> printDialogs_;
  std::unique_ptr<ButtonPictureCache> pictureCache_;
  CommandWidgets* commandWidgets_;
  // Before the core, so it outlives every job the core gives it.
  WorkerThread worker_;
  std::unique_ptr<WindowCore> core_;
  ShortcutFilter* shortcuts_ = nullptr;
  FileDropCatcher* dropCatcher_ = nullptr;
  QDialog* help_ = nullptr;
  WelcomeBar* welcome_ = nullptr;
  QLabel* notice_ = nullptr;
  bool quitting_ = false;
  bool unattended_ = false;
  bool started_ = false;
  std::string namedFolder_;
  std::unique_ptr<QTranslator> toolkitTexts_;
  bool notebookOpened_ = false;
  bool waitingForFrame_ = false;  // shown, not yet exposed
  bool placeSet_ = false;
  QRect storedPlace_;  // as the settings gave it, until fitted with the real frame
  struct Soon {
    QTimer* timer = nullptr;
    std::function<void()> call;
  };
  Soon soon_[static_cast<size_t>(SoonSlot::Count)];
};

}  // namespace kelp::gui
