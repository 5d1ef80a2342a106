#pragma once
// The commands that change the tab list of the shown category: every note
// file follows its tab.
namespace kelp {

class TForm1;

class TabOperations {
 public:
  explicit TabOperations(TForm1& form) : form_(form) {}
  // Binds the tab commands to the command map.
  void RegisterCommands();

 private:
  TForm1& form_;
};

}  // namespace kelp
