/*
 * Turns a list of file steps into checksummed text and back, giving up the whole text when one
 * check fails. FormatJournal writes the header and the encoded steps, and EndLine closes them with
 * a checksum of those bytes and the folder's identity. ParseJournal splits off that last line,
 * checks header, checksum and identity, and only then reads the steps one by one. Encode and
 * Decode must stay inverses, and a new kind of step needs a branch in both directions.
 */
#include "base/JournalText.h"

#include <optional>

#include "base/FileSteps.h"
#include "base/Notebook.h"

namespace kelp {

namespace {

// Written and compared as a whole line, so changing this text makes ParseJournal refuse the
// journals already on disk.
constexpr std::string_view kJournalHeader = "kelpmark-journal 2";

// FNV-1a: not a defence against a forger (who can compute it too), but
// against a journal cut short or mixed up; the names are checked anyway.
uint64_t Checksum(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    // Plain char may be signed: without the cast a byte from 0x80 up would be sign-extended and
    // flip the high bits of h as well.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  static const char* kHex = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kHex[v & 15];
  return out;
}

// Journal fields are percent-encoded so that any name or list fits on one
// line between blanks.
std::string Encode(std::string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Escaping the blank and the line feed keeps Fields and the line split right: "1-3 stray.txt"
    // becomes "1-3%20stray.txt". A real "%" becomes "%25", so the lone "%" for an empty field
    // stays unambiguous. Bytes from 0x80 up pass unchanged.
    if (c == '%' || c == ' ' || c < 0x20 || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out.empty() ? "%" : out;  // a lone "%" is the empty field
}

std::optional<std::string> Decode(std::string_view s) {
  if (s == "%") return std::string();
  std::string out;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be there: in "%0A" i + 2 is 2, below the size 3, and the pair gives 0 * 16
    // + 10, a line feed; "%0" is refused.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // With <=, a blank at the end still yields a last empty field, and an empty line yields one
  // empty field, so f[0] in ParseJournal exists. The views point into the caller's text.
  while (start <= line.size()) {
    const size_t blank = line.find(' ', start);
    const size_t end = blank == std::string_view::npos ? line.size() : blank;
    out.push_back(line.substr(start, end - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return out;
}

std::optional<uint64_t> ParseId(std::string_view s) {
  if (s.empty() || s.size() > 20) return std::nullopt;
  uint64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

}  // namespace

std::string FormatJournal(const std::vector<JournalStep>& steps, std::string_view identity) {
  std::string journal = std::string(kJournalHeader) + "\n";
  for (const auto& s : steps) {
    switch (s.kind) {
      case JournalStep::Move:
        journal += "move " + Encode(s.a) + " " + Encode(s.b) + " " + std::to_string(s.id) + "\n";
        break;
      case JournalStep::Write: journal += "write " + Encode(s.a) + " " + Encode(s.b) + "\n"; break;
      case JournalStep::Copy: journal += "copy " + Encode(s.a) + " " + Encode(s.b) + "\n"; break;
      case JournalStep::Held: journal += "held " + Encode(s.a) + "\n"; break;
    }
  }
  return journal + EndLine(journal, identity);
}

// The identity stands outside the checksum and is compared by itself. It is encoded so that a
// blank in it cannot add a fourth field.
std::string EndLine(std::string_view body, std::string_view identity) {
  return "end " + Hex(Checksum(body)) + " " + Encode(identity) + "\n";
}

ParsedJournal ParseJournal(std::string_view text, std::string_view identity) {
  ParsedJournal out;
  // Steps already read are dropped too, so a refused journal is never run in part.
  auto refuse = [&out](std::string why) {
    out.steps.clear();
    out.refused = std::move(why);
    return out;
  };
  // The end line closes a whole journal: without it the journal was cut
  // short, or is not this program's.
  if (text.empty() || text.back() != '\n') return refuse("it is incomplete");
  // The search starts before the final line feed, to find the one that ends the body. For a text
  // of just "\n" the position wraps round to npos, the match is at 0, and the header check refuses
  // it.
  const size_t endStart = text.rfind('\n', text.size() - 2);
  if (endStart == std::string_view::npos) return refuse("it is incomplete");
  const std::string_view body = text.substr(0, endStart + 1);
  const auto end = Fields(text.substr(endStart + 1, text.size() - endStart - 2));
  if (!body.starts_with(std::string(kJournalHeader) + "\n")) return refuse("it was not written by this version of the program");
  if (end.size() != 3 || end[0] != "end" || end[1] != Hex(Checksum(body))) return refuse("it is incomplete or was changed");
  const auto from = Decode(end[2]);
  if (!from || *from != identity) return refuse("it comes from another notebook folder or another computer");

  std::string_view rest = body.substr(kJournalHeader.size() + 1);
  // The body ends in a line feed, so find succeeds in each round and nl + 1 stays within rest.
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    const auto f = Fields(line);
    JournalStep step;
    auto a = f.size() > 1 ? Decode(f[1]) : std::nullopt;
    auto b = f.size() > 2 ? Decode(f[2]) : std::nullopt;
    if (f[0] == "move" && f.size() == 4 && a && b) {
      step.kind = JournalStep::Move;
      const auto id = ParseId(f[3]);
      if (!id) return refuse("it cannot be read");
      step.id = *id;
    } else if (f[0] == "write" && f.size() == 3 && a && b) {
      step.kind = JournalStep::Write;
    } else if (f[0] == "copy" && f.size() == 3 && a && b) {
      step.kind = JournalStep::Copy;
    } else if (f[0] == "held" && f.size() == 2 && a) {
      step.kind = JournalStep::Held;
    } else {
      return refuse("it cannot be read");
    }
    step.a = std::move(*a);
    if (b) step.b = std::move(*b);
    // The second field of a Write is the file's bytes, not a name, so it is not held to the name
    // rule.
    const bool bIsName = step.kind == JournalStep::Move || step.kind == JournalStep::Copy;
    if (!Notebook::IsOwnFileName(step.a) || (bIsName && !Notebook::IsOwnFileName(step.b)))
      return refuse("it names a file that is not one of this notebook's own");
    if (step.kind == JournalStep::Held && !step.a.starts_with(kHeldPrefix))
      return refuse("it names a file that is not one of this notebook's own");
    out.steps.push_back(std::move(step));
  }
  return out;
}

}  // namespace kelp
