#pragma once
// The note cipher's commands: save the shown note scrambled (or strongly
// encrypted) to a file, decipher the shown note, and the offer to decipher
// a text file just opened.
#include "settings/SettingsOwner.h"
#include <cstdint>

#include "tools/NoteCipher.h"
#include "tools/NoteEncryption.h"

namespace kelp {

class Dialogs;

class Commands;
class Dialogs;
class NoteExport;
class Language;
class PasswordPrompt;
class Session;
class TableNotes;

class CipherCommands : public SettingsOwner {
 public:
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;
  CipherCommands(Session& session, Dialogs& boxes, Commands& commands, const Language& texts, PasswordPrompt& prompt,
                 NoteExport& files);

  void SaveEncrypted();
  void SaveEncryptedStrong();
  void Decrypt();

  // The scrambling's mixing constant (a setting once settings exist).

 private:
  Session& session_;
  Dialogs& boxes_;
  NoteExport& files_;
  NoteEncryption cipher_;
  uint8_t keyMask_ = kDefaultKeyMask;
};

}  // namespace kelp
