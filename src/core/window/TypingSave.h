#pragma once
// Save while typing: the shown note is written about a second after typing
// pauses, and every second and a half while it goes on, so a crash or a
// power cut loses at most the last moments. The window's thread only takes
// a snapshot of the text; making its bytes, the write and the fsync run on
// the worker, one write at a time, the newest text winning. The write is
// SaveNote's own (the outside-change check, the stamp), and the saves the
// user asks for (switching, Save, closing) write as they always have.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/FileSystem.h"
#include "settings/SettingsOwner.h"

namespace kelp {

class Commands;
class FrameView;
class Session;
class Worker;

class TypingSave : public SettingsOwner {
 public:
  // How long typing pauses before the note is written, and the longest a
  // change waits while typing goes on: with a write's own time (a large
  // note's fsync can take a second) what is on disk stays within 3 s.
  static constexpr int kPauseMs = 1000;
  static constexpr int kDueMs = 1500;

  TypingSave(Session& session, Commands& commands, FrameView& frame, Worker& worker);
  ~TypingSave() override;
  TypingSave(const TypingSave&) = delete;
  TypingSave& operator=(const TypingSave&) = delete;

  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;

  // Options > "Save while typing".
  void Toggle();
  bool On() const;

 private:
  // What a write on the worker did.
  struct Outcome {
    long generation = 0;
    bool unchanged = false;  // the text was what was last written
    std::optional<SaveOutcome> saved;
    std::shared_ptr<const std::string> text;  // what it wrote
    std::string error;
  };

  void OnEdited();
  void OnNoteShown();
  void OnNoteWritten(const std::string& text);
  // A timer ran out: the note is written unless nothing changed.
  void Fire();
  void StartWrite();
  // The worker's outcome, on the window's thread. While draining (a save
  // or load of the window's own is about to run) no new write starts.
  void Collect(bool draining);
  void Drain();
  // The shown note may be written from here now.
  bool Writable() const;
  void Notice(const std::string& text);

  Session& session_;
  Commands& commands_;
  FrameView& frame_;
  Worker& worker_;
  // Tells a call posted back from the worker whether this still exists.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  // The shown note (counted at every load), and its text as last written
  // or loaded; nullptr before anything was.
  long generation_ = 0;
  std::shared_ptr<const std::string> lastWritten_;
  bool dirty_ = false;     // changed since the last snapshot
  bool dueArmed_ = false;  // the longest wait's timer runs
  bool inFlight_ = false;  // a write was given to the worker, not yet collected
  bool again_ = false;     // a timer ran out meanwhile
  bool failureShown_ = false;
  bool noticeShown_ = false;

  std::mutex mutex_;
  std::optional<Outcome> outcome_;  // guarded by mutex_
};

}  // namespace kelp
