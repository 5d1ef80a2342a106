/*
 * Leads the user from a password prompt to a changed note or file, with nullopt meaning that the
 * caller leaves things as they are. The light path splits the text into lines for NoteCipher,
 * while the strong path hands the text over whole. DecipherNote recognises the format itself, and
 * OfferDecryption only puts a question in front of it. The commands share the remembered password,
 * which fills in the next first prompt.
 */
#include "tools/NoteEncryption.h"

#include "ports/PasswordPrompt.h"
#include "ports/Ports.h"
#include "settings/Texts.h"
#include "text/Lines.h"
#include "tools/NoteCipher.h"

namespace kelp {

namespace {
constexpr std::string_view kRepeatLabel = "Enter the password again";
constexpr std::string_view kRepeatDiffers = "The two passwords differ. Nothing was written.";
}  // namespace

// The prompt, dialogs and texts are held by reference and must outlive this object; the strong
// parameters are held by value.
NoteEncryption::NoteEncryption(PasswordPrompt& prompt, Dialogs& dialogs, const Language& texts,
                               StrongParams strongParams)
    : prompt_(prompt), dialogs_(dialogs), texts_(texts), strongParams_(strongParams) {}

std::optional<std::string> NoteEncryption::AskPassword(const std::string& title, const std::string& label,
                                                       const std::string& start) {
  // An empty answer brings the same prompt back, so the callers never pass an empty password to a
  // cipher.
  while (true) {
    auto answer = prompt_.AskPassword(title, label, start);
    if (!answer) return std::nullopt;
    if (!answer->empty()) return answer;
  }
}

std::optional<std::vector<std::string>> NoteEncryption::EncipherNote(std::string_view noteText,
                                                                      uint8_t keyMask) {
  // The prompt tells the truth about what this does.
  auto password = AskPassword(texts_.Text(TextId::Dialogs_LockWord),
                              texts_.Text(TextId::Dialogs_PasswMes) + "\r" +
                                  "(light scrambling, not encryption: for secrets use Save Tab Encrypted (strong))",
                              remembered_);
  if (!password) return std::nullopt;
  // Stored before the outcome is known, so a password the cipher refuses is still offered at the
  // next prompt.
  remembered_ = *password;
  const EncipherResult r = Encipher(TextLines(noteText), remembered_, keyMask);
  if (r.status != CipherStatus::Ok) {
    dialogs_.Info(RefusalMessage(r));
    return std::nullopt;
  }
  return EncodedNoteLines(r);
}

std::optional<std::vector<std::string>> NoteEncryption::EncryptNoteStrong(std::string_view noteText) {
  const std::string& title = texts_.Text(TextId::Dialogs_LockWord);
  auto password = AskPassword(title, texts_.Text(TextId::Dialogs_PasswMes), remembered_);
  if (!password) return std::nullopt;
  // Starts empty, unlike the first prompt: a filled-in value could be confirmed without typing it,
  // and the comparison would prove nothing.
  auto again = AskPassword(title, std::string(kRepeatLabel), {});
  if (!again) return std::nullopt;
  if (*again != *password) {
    dialogs_.Info(std::string(kRepeatDiffers));
    return std::nullopt;
  }
  // Set only after the two answers agree, so a mistyped pair leaves the earlier password in place.
  remembered_ = *password;
  const StrongEncryptResult r = StrongEncrypt(noteText, remembered_, strongParams_);
  if (r.status != StrongStatus::Ok) {
    dialogs_.Info(StrongMessage(r.status));
    return std::nullopt;
  }
  // Split into lines because the caller writes them as it does those of EncipherNote, adding the
  // breaks itself.
  return TextLines(r.fileBytes);
}

std::optional<std::string> NoteEncryption::DecipherNote(std::string_view noteText, uint8_t keyMask) {
  // Kept in a variable because both formats share the prompt below and part only after it.
  const bool strong = IsStrongEncrypted(noteText);
  if (!strong && !IsEncodedText(noteText)) {
    dialogs_.Info(texts_.Text(TextId::Dialogs_EncrMes));
    return std::nullopt;
  }
  // The legacy command's prompt texts are fixed, not from the language file.
  auto password = AskPassword(std::string(kPasswordTitle), std::string(kPasswordLabel), remembered_);
  if (!password) return std::nullopt;
  remembered_ = *password;

  if (strong) {
    StrongDecryptResult r = StrongDecrypt(noteText, remembered_);
    if (r.status != StrongStatus::Ok) {
      dialogs_.Info(StrongMessage(r.status));
      return std::nullopt;
    }
    // The move is spelled out because returning a member of a local would otherwise copy it.
    return std::move(r.noteText);
  }
  const DecipherResult r = Decipher(TextLines(noteText), remembered_, keyMask);
  // Below 0 the legacy command ends without a word; the note keeps its text.
  if (r.status != CipherStatus::Ok) return std::nullopt;
  // A mismatch is only reported; the deciphered text still replaces the note.
  if (r.checksumMismatch) dialogs_.Info(std::string(kCorruptedMessage));
  return DecipheredText(r);
}

std::optional<std::string> NoteEncryption::OfferDecryption(std::string_view noteText, uint8_t keyMask) {
  // Ends silently for a plain note, where DecipherNote would show a message.
  if (!IsStrongEncrypted(noteText) && !IsEncodedText(noteText)) return std::nullopt;
  if (!dialogs_.Confirm(std::string(kOfferDecryptionQuestion))) return std::nullopt;
  return DecipherNote(noteText, keyMask);
}

}  // namespace kelp
