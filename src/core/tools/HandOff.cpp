#include "tools/HandOff.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "ports/Shell.h"
#include "settings/SettingsFile.h"
#include "text/Lines.h"

namespace kelp {

namespace {

constexpr size_t kMaxTarget = 400;
constexpr size_t kMaxDoubleClick = 300;

bool StartsWithScheme(const std::string& s, std::string_view scheme) {
  return s.size() >= scheme.size() && AsciiLower(s.substr(0, scheme.size())) == scheme;
}

std::string TelEncoded(const std::string& number) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : number) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '(' || c == ')') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> MailTarget(const std::string& source, std::string* why) {
  std::string target = "mailto:" + SingleLine(source);
  if (target.size() > kMaxTarget) {
    if (why) *why = "The selection is too long to be a mail address (more than 400 characters).";
    return std::nullopt;
  }
  return target;
}

std::optional<std::string> WebTarget(const std::string& source, std::string* why) {
  std::string target = SingleLine(source);
  // A bare "www." address is what people write; the browser needs a scheme.
  if (StartsWithScheme(target, "www.")) target = "http://" + target;
  if (target.size() > kMaxTarget) {
    if (why) *why = "The selection is too long to be a web address (more than 400 characters).";
    return std::nullopt;
  }
  // Only web addresses: a path, a file: link or a program is never run.
  if (!StartsWithScheme(target, "http://") && !StartsWithScheme(target, "https://") &&
      !StartsWithScheme(target, "ftp://")) {
    if (why) *why = "Only web addresses (http://, https:// or ftp://) are opened, not:\r" + target;
    return std::nullopt;
  }
  return target;
}

std::string WithSpeedDial(const std::string& ini, const std::string& number) {
  const std::vector<std::string> lines = TextLines(ini);
  std::vector<std::string> out;
  bool inSection = false, found = false, nameDone = false, numberDone = false;
  auto finishSection = [&] {
    if (!nameDone) out.push_back("Name8=KELPMARK");
    if (!numberDone) out.push_back("Number8=" + number);
    nameDone = numberDone = true;
  };
  for (const auto& line : lines) {
    const bool header = !line.empty() && line.front() == '[';
    if (header && inSection) finishSection();
    if (header) {
      inSection = SameAsciiName(line, "[Speed Dial Settings]");
      found = found || inSection;
      out.push_back(line);
      continue;
    }
    if (inSection && AsciiLower(line).rfind("name8=", 0) == 0) {
      out.push_back("Name8=KELPMARK");
      nameDone = true;
    } else if (inSection && AsciiLower(line).rfind("number8=", 0) == 0) {
      out.push_back("Number8=" + number);
      numberDone = true;
    } else {
      out.push_back(line);
    }
  }
  if (inSection) finishSection();
  if (!found) {
    out.push_back("[Speed Dial Settings]");
    out.push_back("Name8=KELPMARK");
    out.push_back("Number8=" + number);
  }
  return JoinListEntries(out);
}

HandOff::HandOff(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands, Shell& shell)
    : session_(session), boxes_(boxes), editor_(editor), commands_(commands), shell_(shell) {
  if (auto home = ConfigHomeOfThisUser()) dialerFile_ = *home + "/Brumex/dialer.ini";
  commands_.Register(CommandId::SendMail, this, &HandOff::SendMail);
  commands_.Register(CommandId::OpenWebAddress, this, &HandOff::OpenWebPage);
  commands_.Register(CommandId::CallPhone, this, &HandOff::CallPhone);
}

std::string HandOff::Source() const {
  return session_.Surface().SelectedText();
}

void HandOff::Open(const std::optional<std::string>& target, const std::string& why) {
  if (target) shell_.OpenUrl(*target);
  else boxes_.Info(why);
}

void HandOff::SendMail() {
  std::string why;
  const auto target = MailTarget(Source(), &why);
  Open(target, why);
}

void HandOff::OpenWebPage() {
  std::string why;
  const auto target = WebTarget(Source(), &why);
  Open(target, why);
}

void HandOff::CallPhone() {
  const std::string number = SingleLine(Source());
  FileSystem& fs = session_.Files().Files();
  std::string ini;
  try {
    if (!dialerFile_.empty() && fs.Exists(dialerFile_)) ini = fs.Read(dialerFile_);
    if (dialerFile_.empty()) throw FileError(FileError::Kind::Create, "dialer.ini");
    const auto slash = dialerFile_.rfind('/');
    if (slash != std::string::npos) {
      // The per-user folder may not exist yet.
      const std::string folder = dialerFile_.substr(0, slash);
      fs.MakeDir(folder.substr(0, folder.rfind('/')));
      fs.MakeDir(folder);
    }
    fs.Write(dialerFile_, WithSpeedDial(ini, number));
  } catch (const FileError&) {
    boxes_.Error("Unable to write to dialer.ini");
    return;
  }
  // The desktop's dialer takes the number from a tel: link.
  shell_.OpenUrl("tel:" + TelEncoded(number));
}

void HandOff::OnEditorPressed() {
  if (!commands_.IsChecked(CommandId::ToggleDoubleClickOpens) || !session_.EditorIsSurface()) return;
  const std::string selected = editor_.SelectedText();
  if (selected.empty() || selected.size() > kMaxDoubleClick) return;
  // What a double click recognises: "@" anywhere, else "http://" as written.
  if (selected.find('@') != std::string::npos) SendMail();
  else if (selected.find("http://") != std::string::npos) OpenWebPage();
}

}  // namespace kelp
