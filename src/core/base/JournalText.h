#pragma once
// The journal's text form: a header line, one step a line with its fields
// percent-encoded between blanks, and an end line with a checksum of all
// before it and the identity of the folder it was written for. Reading it
// back takes nothing on trust: see ParseJournal.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

struct JournalStep {
  enum Kind { Move, Write, Copy, Held } kind;
  std::string a, b;  // Move, Copy: from, to; Write: name, bytes; Held: name
  uint64_t id = 0;   // Move: the moved file's identity, 0 unknown
};

// The whole text of a journal of `steps` for the folder of `identity`.
std::string FormatJournal(const std::vector<JournalStep>& steps, std::string_view identity);
// The line that closes a journal of `body` (header and steps) written in
// the folder of `identity`.
std::string EndLine(std::string_view body, std::string_view identity);

// The steps of a journal's text, when it is whole and this folder's
// (`identity`) and names only the notebook's own files; else why not.
struct ParsedJournal {
  std::vector<JournalStep> steps;
  std::string refused;  // why the journal is not run; empty when it may be
};
ParsedJournal ParseJournal(std::string_view text, std::string_view identity);

}  // namespace kelp
