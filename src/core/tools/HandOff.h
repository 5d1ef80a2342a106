#pragma once
// Mail, web and phone: the selection (or the current table cell) handed to
// the desktop's mail program, browser or phone dialer, and a double click
// on a mail or web address opening it.
#include <optional>
#include <string>

namespace kelp {

class Dialogs;
class EditorView;

class Commands;
class Session;
class Shell;

// What the desktop is given for a mail or web target, or nullopt when it
// must not be opened (too long, or not a mail or web address); `why` then
// says so.
std::optional<std::string> MailTarget(const std::string& source, std::string* why);
std::optional<std::string> WebTarget(const std::string& source, std::string* why);
// The dialer's speed-dial file with entry 8 set: `ini` is the file as it was.
std::string WithSpeedDial(const std::string& ini, const std::string& number);

class HandOff {
 public:
  HandOff(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, Shell& shell);

  void SendMail();
  void OpenWebPage();
  void CallPhone();
  // A press in the editor, after the editor has handled it (a double click
  // has selected the word under the pointer).
  void OnEditorPressed();

  // Where the dialer's speed-dial file is kept (the per-user config folder).
  void SetDialerFile(std::string path) { dialerFile_ = std::move(path); }

 private:
  std::string Source() const;
  void Open(const std::optional<std::string>& target, const std::string& why);

  Session& session_;
  Dialogs& boxes_;
  EditorView& editor_;
  Commands& commands_;
  Shell& shell_;
  std::string dialerFile_;
};

}  // namespace kelp
