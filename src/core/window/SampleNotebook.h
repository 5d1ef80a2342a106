#pragma once
// The sample notebook: a copy of the shipped one in the user's home, opened
// in a window of its own so the user's notebook stays as it is.
#include <string>

namespace kelp {

class Dialogs;

class Commands;
class Session;
class Shell;

class SampleNotebook {
 public:
  SampleNotebook(Session& session, Dialogs& boxes, Commands& commands, Shell& shell);

  // `shipped`: the sample as installed (read-only); `copy`: where the
  // user's copy goes (kept once made, with whatever the user changed).
  void SetFolders(std::string shipped, std::string copy) {
    shipped_ = std::move(shipped);
    copy_ = std::move(copy);
  }
  void Open();

 private:
  Session& session_;
  Dialogs& boxes_;
  Shell& shell_;
  std::string shipped_, copy_;
};

}  // namespace kelp
