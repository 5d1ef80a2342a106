#pragma once
// Changes other programs make to the notebook while it is open (a sync
// client, an editor): the window watches the folder and a few of its files
// and says when something changed; the core decides what it was.
#include <functional>
#include <string>
#include <vector>

namespace kelp {

class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Watches `folder` (names appearing, going, replaced) and the existing
  // files among `files` (written in place); replaces what was watched
  // before. An empty folder watches nothing.
  virtual void Watch(const std::string& folder, const std::vector<std::string>& files) = 0;
  // `changed` runs from the event loop once a burst of changes has been
  // quiet for a moment, never while a modal box is open.
  virtual void SetHandler(std::function<void()> changed) = 0;
  // A line the user may read or ignore (the status line); it goes by itself.
  virtual void ShowNotice(const std::string& text) = 0;
};

}  // namespace kelp
