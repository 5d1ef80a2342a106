#pragma once
// Switching notebooks: another folder chosen by the user, or one of the
// last three left, shown in the File menu.
#include "settings/SettingsOwner.h"
#include <array>
#include <string>
#include <string_view>

namespace kelp {

class Dialogs;

class Commands;
class FileDialogs;
class Session;

// A menu caption for a path: whole up to 33 characters, else its first 10,
// "..." and its last 20.
std::string ShortenPath(std::string_view path);

class WorkingFolders : public SettingsOwner {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  using History = std::array<std::string, 3>;

  WorkingFolders(Session& session, Dialogs& boxes, Commands& commands, FileDialogs& dialogs);

  void ChangeWorkingFolder();
  // At start-up, after the settings: a folder the user named opens in place
  // of the stored one, made when missing (its parent must exist), and the
  // stored one goes to the previous folders. One that cannot be found, made
  // or entered is told, and the stored one opens.
  void UseNamedFolder(const std::string& named, const std::string& currentDir);
  // k = 1, 2 or 3.
  void OpenPrevious(int k);
  // Records the folder just left; a folder first already stays first, a
  // second swaps with the first, any other goes first and the third drops.
  void PushPreviousFolder(const std::string& previous);
  // Captions and visibility of the three menu entries.
  void ShowPreviousFolders();

  const History& Previous() const { return previous_; }
  void SetPrevious(History history) {
    previous_ = std::move(history);
    ShowPreviousFolders();
  }

 private:
  void SwitchTo(const std::string& folder);

  Session& session_;
  Dialogs& boxes_;
  Commands& commands_;
  FileDialogs& dialogs_;
  History previous_;
};

}  // namespace kelp
