#pragma once
// The settings that survive a restart, read at start-up and written at the
// end, and the language file: what the modules hold is put into one record
// and taken from it, in the record's reading order.
#include <string>

#include "settings/LanguageChoice.h"
#include "settings/SettingsTable.h"

namespace kelp {

class FrameView;

class Dialogs;
class EditorView;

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
  SettingsFlow(Session& session, FrameView& frame, Dialogs& boxes, EditorView& editor, Commands& commands, Language& texts, SettingsBackend& store, FileDialogs& files,
               Subtabs& subtabs, TableNotes& table, ImageNotes& images, WindowOptions& options,
               WorkingFolders& folders);

  // Reads the store and applies every value that has an option here; the
  // others are kept as read and written back unchanged.
  void LoadSettings();
  void SaveSettings();
  const SettingsRecord& Record() const { return record_; }
  // Where installed language files are and what the desktop asks for; set
  // before the start. Without it only a chosen file's name is looked for,
  // in the start folder.
  void SetLanguagePlaces(LanguagePlaces places) { places_ = std::move(places); }
  // A value no option holds, written with the others at the end.
  void SetYesNo(SettingId id, bool yes) { record_.SetYesNo(id, yes); }
  // The language file the settings name, else the desktop's; then the
  // entries' captions and hints, and the toolkit's own texts.
  void LoadLanguage();

  void LoadLanguageFromFile();
  void UseBuiltInEnglish();

 private:
  void ApplyLanguage(std::string_view bytes, const std::string& code);
  std::string PlacesLooked() const;

  Session& session_;
  FrameView& frame_;
  Dialogs& boxes_;
  EditorView& editor_;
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
  LanguagePlaces places_;
};

}  // namespace kelp
