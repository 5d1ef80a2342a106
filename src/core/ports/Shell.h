#pragma once
// The desktop's opener: a mail program for mailto:, the browser for web
// addresses, the phone dialer for tel:. No command line is ever run.
#include <string>

namespace kelp {

class Shell {
 public:
  virtual ~Shell() = default;
  // Hands `url` to the desktop; whether something opened is not known.
  virtual void OpenUrl(const std::string& url) = 0;
  // Starts another window of this program on the notebook `folder`; false
  // when it could not be started.
  virtual bool OpenNotebookWindow(const std::string& folder) = 0;
};

}  // namespace kelp
