#pragma once
// Start-up and ending, switching between tabs and categories, saving, Lock
// Text, the tab width of a category, help and about.
#include "settings/SettingsOwner.h"
#include <functional>
#include <string>

#include "base/Signal.h"

namespace kelp {

class Dialogs;

class NotebookTransactions;

class Commands;
class FileError;
class FrameView;
class Language;
class Session;
enum class MouseButton;

class NoteSwitching : public SettingsOwner {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  NoteSwitching(Session& session, Dialogs& boxes, NotebookTransactions& notebook, Commands& commands, const Language& texts,
                FrameView& frame);

  // The start folder becomes the working folder. A start folder that cannot
  // be entered (deleted under the program, say) gives way to `fallbackDir`,
  // the user's own notebook folder, made when missing; false (and said so)
  // when there is none either.
  bool EnterStartFolder(const std::string& currentDir, const std::string& fallbackDir);
  // Opens the working folder; a failure is shown and the window starts
  // without a note.
  void OpenNotebook();
  // The ending: the shown note is saved and the position kept. When the
  // note cannot be saved, the save-failure handler decides (canAsk: whether
  // the user is there to be asked); false, and the window stays open, when
  // it says so or there is none: rather stay open than lose the text.
  bool End(bool canAsk = true);
  void SetSaveFailureHandler(std::function<bool(const FileError&, bool canAsk)> handler) {
    saveFailed_ = std::move(handler);
  }
  // The ending has saved the note and kept the position: settings go now.
  Signal<> ending;

  void OnTabClicked(int index);
  void OnCategoryChosen(int index);
  // A press on the upper strip; the right button opens the tab popup just
  // right of the pointer (x, y in the window, plus the window's position).
  void OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop);

  void Save();
  void Exit();
  void ShowNextTab();
  void ShowPreviousTab();
  void ShowNextCategory();
  void ShowPreviousCategory();
  void ToggleTextLock();
  void AskTabWidth();
  // Writes the width into the shown category's name ("%" and the number; 0
  // drops it).
  void SetCategoryTabWidth(int pixels);
  void ShowHelp();
  void ShowAbout();

 private:
  Session& session_;
  Dialogs& boxes_;
  NotebookTransactions& notebook_;
  Commands& commands_;
  const Language& texts_;
  FrameView& frame_;
  std::function<bool(const FileError&, bool)> saveFailed_;
};

// Where a start without a usable folder opens: ~/Kelpmark, or empty when
// there is no home.
std::string UserNotebookFolder(const char* home);

}  // namespace kelp
