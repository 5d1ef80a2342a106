#pragma once
// The program's command line, and the notebook folder a start names: on
// the command line, else in KELPMARK_NOTEBOOK.
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

struct StartArguments {
  enum class Action { Run, Help, Version, Fail };
  Action action = Action::Run;
  std::string folder;   // the notebook named; empty when none is
  std::string problem;  // for Fail: what is wrong, for the user
};

// args: the arguments after the program's name. "--" ends the options, so
// a folder may start with "-". envNotebook: KELPMARK_NOTEBOOK (null or
// empty: unset), used when the command line names no folder.
StartArguments ParseStartArguments(const std::vector<std::string>& args, const char* envNotebook);

// The folder as an absolute path without "." and ".." parts, a relative
// one taken from currentDir; empty when it is relative and currentDir is
// unknown.
std::string AbsoluteFolder(std::string_view folder, std::string_view currentDir);

}  // namespace kelp
