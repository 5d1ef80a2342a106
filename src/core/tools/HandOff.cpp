#include "tools/HandOff.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "ports/Shell.h"
#include "settings/SettingsFile.h"
#include "text/ByteEscape.h"
#include "text/Lines.h"

namespace kelp {

namespace {

// Compared with the finished target in bytes, prefix included: "mailto:" takes 7, which leaves 393
// for the address.
constexpr size_t kMaxTarget = 400;
constexpr size_t kMaxDoubleClick = 300;

// The limits are the user's characters: an umlaut or a CJK character is one,
// as is a stray byte, whatever its UTF-8 length.
size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += DisplayCharLength(s, i)) ++n;
  return n;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool IsAttachName(std::string_view param) {
  std::string_view name = param.substr(0, param.find('='));
  const size_t first = name.find_first_not_of(" \t+");
  if (first == std::string_view::npos) return false;
  name = name.substr(first, name.find_last_not_of(" \t+") - first + 1);
  return SameAsciiName(name, "attach") || SameAsciiName(name, "attachment");
}

// A mail program that honours it would attach any file the target names,
// and the target may come from a note someone else wrote. The parameter is
// read as a mail program may read it: decoded (again and again), its
// separators and "=" too, blanks and case aside.
bool AttachesAFile(std::string_view param) {
  std::string text(param);
  for (int round = 0; round < 8; ++round) {
    std::string decoded = PercentDecoded(text);
    if (decoded == text) break;
    text = std::move(decoded);
  }
  for (size_t start = 0;;) {
    const size_t end = text.find_first_of("&;?", start);
    if (IsAttachName(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start)))
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

// "mailto:" + address, with every attach= and attachment= parameter left out.
// Mail programs part the parameters at "&", some at ";" or a later "?" too:
// each of them ends a parameter here, and what is kept keeps its separator.
std::string WithoutAttachments(const std::string& target) {
  const size_t query = target.find('?');
  if (query == std::string::npos) return target;
  std::string out = target.substr(0, query);
  bool first = true;
  size_t start = query + 1;
  char separator = '?';
  for (;;) {
    const size_t end = target.find_first_of("&;?", start);
    const std::string_view param =
        std::string_view(target).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!AttachesAFile(param)) {
      out += first ? '?' : separator;
      out += param;
      first = false;
    }
    if (end == std::string::npos) break;
    separator = target[end];
    start = end + 1;
  }
  return out;
}

// Only s is lowered, so scheme must be given in lower case.
bool StartsWithScheme(const std::string& s, std::string_view scheme) {
  return s.size() >= scheme.size() && AsciiLower(s.substr(0, scheme.size())) == scheme;
}

std::string TelEncoded(const std::string& number) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : number) {
    // Without the unsigned type, a byte from 0x80 up could be negative and index before kHex. "#"
    // is 0x23, so the two lookups give "%23".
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
  if (CharCount(target) > kMaxTarget) {
    if (why) *why = "The selection is too long to be a mail address (more than 400 characters).";
    return std::nullopt;
  }
  return WithoutAttachments(target);
}

std::optional<std::string> WebTarget(const std::string& source, std::string* why) {
  std::string target = SingleLine(source);
  // A bare "www." address is what people write; the browser needs a scheme.
  if (StartsWithScheme(target, "www.")) target = "http://" + target;
  if (CharCount(target) > kMaxTarget) {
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

namespace {

std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The key of an INI line as the INI reader takes it: blanks around it aside.
bool HasKey(std::string_view line, std::string_view key) {
  const size_t eq = line.find('=');
  return eq != std::string_view::npos && SameAsciiName(Trimmed(line.substr(0, eq)), key);
}

}  // namespace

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
    const std::string_view bare = Trimmed(line);
    const bool header = !bare.empty() && bare.front() == '[';
    if (header && inSection) finishSection();
    if (header) {
      const size_t close = bare.rfind(']');
      inSection = close != 0 && close != std::string_view::npos &&
                  SameAsciiName(Trimmed(bare.substr(1, close - 1)), "Speed Dial Settings");
      found = found || inSection;
      out.push_back(line);
      continue;
    }
    if (inSection && HasKey(line, "Name8")) {
      out.push_back("Name8=KELPMARK");
      nameDone = true;
    } else if (inSection && HasKey(line, "Number8")) {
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
  if (selected.empty() || CharCount(selected) > kMaxDoubleClick) return;
  // What a double click recognises: "@" anywhere, else "http://" as written.
  if (selected.find('@') != std::string::npos) SendMail();
  else if (selected.find("http://") != std::string::npos) OpenWebPage();
}

}  // namespace kelp
