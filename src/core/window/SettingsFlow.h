#pragma once
// The settings that survive a restart, read at start-up and written at the
// end, and the language file: what the modules hold is put into one record
// and taken from it, in the record's reading order.
#include <string>

#include "settings/LanguageChoice.h"
#include "settings/SettingsOwner.h"
#include "settings/SettingsTable.h"

#include <vector>

namespace kelp {

class Dialogs;
class FrameView;
class EditorView;

class Commands;
class FileDialogs;
class Language;
class Session;
class SettingsBackend;

class SettingsFlow {
 public:
  SettingsFlow(Session& session, FrameView& frame, Dialogs& boxes, EditorView& editor, Commands& commands, Language& texts,
               SettingsBackend& store, FileDialogs& files);

  // A feature that keeps settings; they load and save in the order owned.
  void Own(SettingsOwner& owner);
  // Every owner takes the table's defaults: the state before any store is
  // read (and the state kept when none can be).
  void ApplyDefaults();
  // Reads the store once and hands every owner its values; the others are
  // kept as read and written back unchanged.
  void LoadSettings();
  // Writes every value; never over a store that was there but could not be
  // read at the start (it keeps what the user had until it can be read).
  void SaveSettings();
  // Where installed language files are and what the desktop asks for; set
  // before the start. Without it only a chosen file's name is looked for,
  // in the start folder.
  void SetLanguagePlaces(LanguagePlaces places) { places_ = std::move(places); }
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
  std::vector<SettingsOwner*> owners_;
  SettingsRecord record_;
  LanguagePlaces places_;
  bool storeUnread_ = false;  // the store is there but could not be read
  bool writeFailureTold_ = false;
};

}  // namespace kelp
