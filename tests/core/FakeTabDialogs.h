#pragma once
// Fake chooser, list editor and trash: the dialogs press their buttons from a
// script and record what they were shown.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Trash.h"
#include "ports/ListDialogs.h"

namespace kelp::test {

// Presses OK once per scripted selection (nullopt: nothing selected) until
// the core lets it close; when the script runs out, presses Cancel.
class FakeChooser : public CategoryChooserView {
 public:
  std::deque<std::optional<int>> okPresses;
  struct Shown { std::string title; std::vector<std::string> categories; };
  std::vector<Shown> shown;
  std::vector<bool> okResults;  // what each OK answered

  void ShowModal(const std::string& title, const std::vector<std::string>& categories,
                 CategoryChooserController& controller) override {
    shown.push_back({title, categories});
    selected_.reset();
    while (!okPresses.empty()) {
      selected_ = okPresses.front();
      okPresses.pop_front();
      const bool closes = controller.OnOkPressed();
      okResults.push_back(closes);
      if (closes) break;
    }
    selected_.reset();
  }
  std::optional<int> SelectedIndex() const override { return selected_; }

 private:
  std::optional<int> selected_;
};

// Selects and presses buttons from a script. The real editor cannot be left
// but by Close: a script that runs out before Close sets leftOpen.
class FakeListEditor : public ListEditorView {
 public:
  struct Step {
    enum Button { Add, Rename, Delete, Close } button;
    std::optional<int> select;
  };
  static Step Add() { return {Step::Add, std::nullopt}; }
  static Step Rename(std::optional<int> i) { return {Step::Rename, i}; }
  static Step Delete(std::optional<int> i) { return {Step::Delete, i}; }
  static Step Close() { return {Step::Close, std::nullopt}; }

  std::deque<Step> script;
  ListEditorCaptions captions;
  std::vector<std::string> items;  // as last shown
  std::vector<bool> closeResults;
  int opened = 0;
  bool leftOpen = false;
  // Called after each step while the editor is open, to look at the files.
  std::function<void(size_t step)> afterStep;

  void ShowModal(const ListEditorCaptions& c, const std::vector<std::string>& list,
                 ListEditorController& controller) override {
    ++opened;
    captions = c;
    items = list;
    selected_.reset();
    leftOpen = false;
    for (size_t n = 0; !script.empty(); ++n) {
      const Step step = script.front();
      script.pop_front();
      if (step.select) selected_ = step.select;
      switch (step.button) {
        case Step::Add: controller.OnAddPressed(); break;
        case Step::Rename: controller.OnRenamePressed(); break;
        case Step::Delete: controller.OnDeletePressed(); break;
        case Step::Close: {
          const bool closes = controller.OnClosePressed();
          closeResults.push_back(closes);
          if (closes) return;
          break;
        }
      }
      if (afterStep) afterStep(n);
    }
    leftOpen = true;
  }
  void SetItems(const std::vector<std::string>& list, std::optional<int> selected) override {
    items = list;
    selected_ = selected;
  }
  std::optional<int> SelectedIndex() const override { return selected_; }

 private:
  std::optional<int> selected_;
};

// Keeps what it is given (name and bytes) and removes the file. Unavailable,
// or at call failAt, it refuses and leaves the file.
class FakeTrash : public Trash {
 public:
  bool available = true;
  int failAt = -1;
  int calls = 0;
  // When set, trashed files are moved into this folder (as "<n>-<name>"),
  // so they outlast the process.
  std::string folder;
  struct Item { std::string name, bytes; };
  std::vector<Item> items;

  // When set, every call goes on to it (a real trash, say).
  Trash* passOn = nullptr;

  std::optional<std::string> MoveToTrash(const std::string& path, const std::string& name) override {
    if (passOn) {
      ++calls;
      return passOn->MoveToTrash(path, name);
    }
    if (!available || calls++ == failAt) return "Cannot move " + path + " to the trash: no trash here.";
    if (!folder.empty()) {
      const std::string to = folder + "/" + std::to_string(calls) + "-" + (name.empty() ? path.substr(path.rfind('/') + 1) : name);
      if (::rename(path.c_str(), to.c_str()) != 0) return "Cannot move " + path + " to the trash: rename failed.";
      return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "Cannot move " + path + " to the trash: it cannot be read.";
    std::ostringstream ss;
    ss << in.rdbuf();
    in.close();
    if (::unlink(path.c_str()) != 0) return "Cannot move " + path + " to the trash: it cannot be removed.";
    items.push_back({name.empty() ? path.substr(path.rfind('/') + 1) : name, ss.str()});
    return std::nullopt;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.name);
    return out;
  }
};

}  // namespace kelp::test
