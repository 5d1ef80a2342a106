#pragma once
// The settings that survive a restart, read at start-up and written at the
// end, and the language file: what the modules hold is put into one record
// and taken from it, in the record's reading order.
#include <string>

#include "settings/SettingsTable.h"

namespace kelp {

class Commands;
class FileDialogs;
class ImageNotes;
class Language;
class Session;
class SettingsBackend;
class Subtabs;
class TableNotes;
class WindowOptions;

class WorkingFolders;

class SettingsFlow {
 public:
  SettingsFlow(Session& session, Commands& commands, Language& texts, SettingsBackend& store, FileDialogs& files,
               Subtabs& subtabs, TableNotes& table, ImageNotes& images, WindowOptions& options,
               WorkingFolders& folders);

  // Reads the store and applies every value that has an option here; the
  // others are kept as read and written back unchanged.
  void LoadSettings();
  void SaveSettings();
  const SettingsRecord& Record() const { return record_; }
  // A value no option holds, written with the others at the end.
  void SetYesNo(SettingId id, bool yes) { record_.SetYesNo(id, yes); }
  // The language file named in the settings, from the start folder; then
  // the entries' captions and hints.
  void LoadLanguage();

  void LoadLanguageFromFile();
  void UseBuiltInEnglish();

 private:
  void ApplyEntryTexts();

  Session& session_;
  Commands& commands_;
  Language& texts_;
  SettingsBackend& store_;
  FileDialogs& files_;
  Subtabs& subtabs_;
  TableNotes& table_;
  ImageNotes& images_;
  WindowOptions& options_;
  WorkingFolders& folders_;
  SettingsRecord record_;
};

}  // namespace kelp
