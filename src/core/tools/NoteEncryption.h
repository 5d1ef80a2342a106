#pragma once
// The encryption commands as dialog flows over NoteCipher and StrongCipher:
// the password prompts, the remembered password and the messages. They take
// the note's text and hand back what changes; the caller reads the editor,
// saves the file and sets the note's text, so nothing here knows the window.
//
// The note's lines are the lines of its text (TextLines), not the editor's
// display lines: with wrapping on, those would put line breaks into the file
// that the note does not have, and deciphering would add them to the note.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/StrongCipher.h"

namespace kelp {

class Dialogs;
class Language;
class PasswordPrompt;

class NoteEncryption {
 public:
  NoteEncryption(PasswordPrompt& prompt, Dialogs& dialogs, const Language& texts,
                 StrongParams strongParams = DefaultStrongParams());

  // Encrypttext1Click: asks for the password ("Locking Word" / "Enter a
  // Password" from the language texts) and enciphers. Gives the file's lines
  // for SaveLinesToFile (every line to be written with CR LF after it), or
  // nullopt on Cancel or when the note cannot be enciphered with that
  // password (the reason has been shown; nothing is to be written).
  std::optional<std::vector<std::string>> EncipherNote(std::string_view noteText, uint8_t keyMask);

  // The strong twin of EncipherNote, with the same contract. The password is
  // asked twice, since a mistyped one could never open the file.
  std::optional<std::vector<std::string>> EncryptNoteStrong(std::string_view noteText);

  // Decrypttext1Click, for both formats: the note's new text, to replace the
  // editor's text and set NoteModified; nullopt when the note stays as it
  // is (not encrypted, Cancel, wrong password; any message has been shown).
  std::optional<std::string> DecipherNote(std::string_view noteText, uint8_t keyMask);

  // OfferDecryption: for a note of either format, asks whether to decrypt it
  // and runs DecipherNote on Yes. nullopt when the note stays as it is.
  std::optional<std::string> OfferDecryption(std::string_view noteText, uint8_t keyMask);

  // Answer of the last confirmed prompt; never written anywhere.
  const std::string& RememberedPassword() const { return remembered_; }

 private:
  // Asks until the answer is not empty; nullopt on Cancel.
  std::optional<std::string> AskPassword(const std::string& title, const std::string& label,
                                         const std::string& start);

  PasswordPrompt& prompt_;
  Dialogs& dialogs_;
  const Language& texts_;
  StrongParams strongParams_;
  std::string remembered_;
};

}  // namespace kelp
