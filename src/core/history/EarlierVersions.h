#pragma once
// File > Earlier Versions: the shown note's kept versions (and those of the
// category's deleted notes), one of which comes back as the note's text: one
// step of the editor's undo, saved as typing is. Keeps the history told of
// the names each note is shown under, and its bound (a setting of our own).
#include <string>

#include "settings/SettingsOwner.h"

namespace kelp {

class Commands;
class Dialogs;
class EditorView;
class Language;
class NoteHistory;
class Session;
class VersionsDialog;
struct NoteVersion;

// "512 bytes", "1.2 KB", "3.4 MB".
std::string SizeText(uint64_t bytes);

class EarlierVersions : public SettingsOwner {
 public:
  EarlierVersions(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, Language& texts,
                  VersionsDialog& dialog, NoteHistory& history);
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;

  void Show();
  // A history that could not be written is said once, after the command
  // whose save met it; the save itself went on.
  void TellFailure();

 private:
  void Label();
  void Restore(const std::string& text);

  Session& session_;
  Dialogs& boxes_;
  EditorView& editor_;
  Language& texts_;
  VersionsDialog& dialog_;
  NoteHistory& history_;
  int limitMB_ = 200;
};

}  // namespace kelp
