#include "tools/CipherCommands.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "files/NoteExport.h"

namespace kelp {

void CipherCommands::LoadSettings(const SettingsLoad& load) {
  if (load.Takes(SettingId::KeyMask)) keyMask_ = static_cast<uint8_t>(load.record.Integer(SettingId::KeyMask));
}

void CipherCommands::SaveSettings(SettingsRecord& record) const { record.SetInteger(SettingId::KeyMask, keyMask_); }

CipherCommands::CipherCommands(Session& session, Dialogs& boxes, Commands& commands, const Language& texts, PasswordPrompt& prompt,
                               NoteExport& files)
    : session_(session), boxes_(boxes), files_(files), cipher_(prompt, boxes, texts) {
  commands.Register(CommandId::SaveEncrypted, this, &CipherCommands::SaveEncrypted);
  commands.Register(CommandId::SaveEncryptedStrong, this, &CipherCommands::SaveEncryptedStrong);
  commands.Register(CommandId::DecryptNote, this, &CipherCommands::Decrypt);
  files_.SetImportedTextFilter([this](const std::string& text) { return cipher_.OfferDecryption(text, keyMask_); });
}

// The text of the note's last load or save, as the editor holds it; the note
// and its file are not touched.
void CipherCommands::SaveEncrypted() {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  if (auto lines = cipher_.EncipherNote(session_.NoteText(), keyMask_)) files_.SaveLinesToFile(*lines);
}

void CipherCommands::SaveEncryptedStrong() {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  if (auto lines = cipher_.EncryptNoteStrong(session_.NoteText())) files_.SaveLinesToFile(*lines);
}

void CipherCommands::Decrypt() {
  if (!session_.HasShownTab() || session_.NoteUnreadable()) return;
  if (auto text = cipher_.DecipherNote(session_.NoteText(), keyMask_)) {
    session_.SetNoteText(*text);
    // A table shows the plain text too: its cells, not the coded ones, are
    // what the next save writes.
    session_.Surface().NoteTextReplaced();
    session_.MarkModified();
  }
}

}  // namespace kelp
