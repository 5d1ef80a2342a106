#pragma once
// Fake views and a temp notebook folder for core tests.
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeGrid.h"
#include "FakeTabDialogs.h"
#include "ports/Ports.h"
#include "store/FileSystem.h"
#include "window/TForm1.h"

namespace kelp::test {

// Answers prompts and confirmations from a script, records every box shown.
class FakeDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> promptAnswers;
  std::deque<bool> confirmAnswers;
  struct PromptCall { std::string title, label, text; };
  std::vector<PromptCall> prompts;
  std::vector<std::string> infos, confirms, errors;

  std::optional<std::string> Prompt(const std::string& title, const std::string& label,
                                    const std::string& text) override {
    prompts.push_back({title, label, text});
    if (promptAnswers.empty()) return std::nullopt;
    auto a = promptAnswers.front();
    promptAnswers.pop_front();
    return a;
  }
  void Info(const std::string& m) override { infos.push_back(m); }
  bool Confirm(const std::string& m) override {
    confirms.push_back(m);
    if (confirmAnswers.empty()) return false;
    bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
  }
  void Error(const std::string& m) override { errors.push_back(m); }
};

// Raises the change event on every text change, as the real editor does.
class FakeEditor : public EditorView {
 public:
  std::function<void()> onChange;
  std::string text;
  bool readOnly = false;
  int focusCount = 0;

  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    if (onChange) onChange();
  }
  void SetReadOnly(bool r) override { readOnly = r; }
  void SetFocus() override { ++focusCount; }
  // The user types: appends and raises the change event.
  void Type(const std::string& s) {
    text += s;
    if (onChange) onChange();
  }
};

class FakeTabStrip : public TabStripView {
 public:
  std::vector<std::string> tabs;
  int selected = -1;
  int width = 0;
  bool multiRow = true;
  void SetTabs(const std::vector<std::string>& c) override { tabs = c; }
  void SelectTab(int i) override { selected = i; }
  int SelectedTab() const override { return selected; }
  void SetTabWidth(int px) override { width = px; }
  void SetMultiRow(bool m) override { multiRow = m; }
};

class FakeCategoryBox : public CategoryBoxView {
 public:
  std::vector<std::string> items;
  int selected = -1;
  void SetItems(const std::vector<std::string>& i) override { items = i; }
  void Select(int i) override { selected = i; }
};

class FakeCommandView : public CommandView {
 public:
  std::map<std::string, bool> enabled, checked, visible;
  std::map<std::string, std::string> captions;
  void SetEnabled(const std::string& e, bool v) override { enabled[e] = v; }
  void SetChecked(const std::string& e, bool v) override { checked[e] = v; }
  void SetCaption(const std::string& e, const std::string& c) override { captions[e] = c; }
  void SetVisible(const std::string& e, bool v) override { visible[e] = v; }
};

class FakeFrame : public FrameView {
 public:
  std::string caption;
  struct Popup { std::string menu; int x, y; };
  std::vector<Popup> popups;
  std::vector<int> helpTopics;
  int aboutCount = 0;
  bool quit = false;
  void SetCaption(const std::string& c) override { caption = c; }
  void ShowPopup(const std::string& m, int x, int y) override { popups.push_back({m, x, y}); }
  void ShowHelp(int topic) override { helpTopics.push_back(topic); }
  void ShowAbout() override { ++aboutCount; }
  void Quit() override { quit = true; }
};

// The real file layer with switches that make chosen calls fail, so fault
// paths can be tested while running as root.
class FaultyFileSystem : public PosixFileSystem {
 public:
  int failWriteAt = -1;   // 0-based index of the Write call that fails
  int failReadAt = -1;
  int failRenameAt = -1;
  int failRemoveAt = -1;
  int failCopyAt = -1;
  int writes = 0, reads = 0, renames = 0, removes = 0, copies = 0;
  std::vector<std::string> written;  // paths, in order

  std::string Read(const std::string& p) override {
    if (reads++ == failReadAt) throw FileError(FileError::Kind::Open, p);
    return PosixFileSystem::Read(p);
  }
  void Write(const std::string& p, std::string_view b) override {
    if (writes++ == failWriteAt) throw FileError(FileError::Kind::Create, p);
    written.push_back(p);
    PosixFileSystem::Write(p, b);
  }
  void Rename(const std::string& f, const std::string& t) override {
    if (renames++ == failRenameAt) throw FileError(FileError::Kind::Create, t);
    PosixFileSystem::Rename(f, t);
  }
  void Remove(const std::string& p) override {
    if (removes++ == failRemoveAt) throw FileError(FileError::Kind::Create, p);
    PosixFileSystem::Remove(p);
  }
  void Copy(const std::string& f, const std::string& t) override {
    if (copies++ == failCopyAt) throw FileError(FileError::Kind::Create, t);
    PosixFileSystem::Copy(f, t);
  }
};

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelpmark-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  std::optional<std::string> Read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// A window core on fake views over a temp folder.
struct Harness {
  TempDir dir;
  FaultyFileSystem fs;
  FakeDialogs dialogs;
  FakeEditor editor;
  FakeTabStrip tabs, subtabs;
  FakeCategoryBox categories;
  FakeCommandView commandView;
  FakeFrame frame;
  FakeGrid grid;
  FakeChooser chooser;
  FakeListEditor listEditor;
  FakeTrash trash;
  std::unique_ptr<TForm1> form;

  Harness() {
    form = std::make_unique<TForm1>(fs, WindowViews{dialogs, editor, tabs, subtabs, categories, commandView, frame, grid, chooser, listEditor, trash});
    editor.onChange = [this] { form->memo1Change(); };
  }
  void Start() { form->FormCreate(dir.path()); }
  WindowState& state() { return form->State(); }
  bool Run(const std::string& entry) { return form->Cmds().Run(entry); }
};

}  // namespace kelp::test
