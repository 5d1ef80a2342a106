#include "window/TypingSave.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "ports/Worker.h"

namespace kelp {

namespace {
constexpr CheckSetting kChecks[] = {{SettingId::SaveWhileTyping, CommandId::ToggleSaveWhileTyping}};
}  // namespace

TypingSave::TypingSave(Session& session, Commands& commands, FrameView& frame, Worker& worker)
    : session_(session), commands_(commands), frame_(frame), worker_(worker) {
  commands_.Register(CommandId::ToggleSaveWhileTyping, this, &TypingSave::Toggle);
  commands_.SetChecked(CommandId::ToggleSaveWhileTyping, true);
  session_.edited.Connect([this] { OnEdited(); });
  session_.noteShown.Connect(ShowPhase::ChooseView, [this] { OnNoteShown(); });
  session_.noteWritten.Connect([this](const std::string& text) { OnNoteWritten(text); });
  session_.SetWriteWait([this] { Drain(); });
}

TypingSave::~TypingSave() {
  session_.SetWriteWait(nullptr);
  // A write still running refers to this.
  worker_.Wait();
}

void TypingSave::LoadSettings(const SettingsLoad& load) { LoadChecks(kChecks, load, commands_); }

void TypingSave::SaveSettings(SettingsRecord& record) const { SaveChecks(kChecks, record, commands_); }

void TypingSave::Toggle() {
  // On again: what was typed meanwhile goes at the next pause.
  if (commands_.Toggle(CommandId::ToggleSaveWhileTyping) && session_.State().NoteModified) OnEdited();
}

bool TypingSave::On() const { return commands_.IsChecked(CommandId::ToggleSaveWhileTyping); }

bool TypingSave::Writable() const {
  // A note shown read-only (locked, unreadable, too large, another
  // window's notebook) is never written from here.
  return On() && session_.HasShownTab() && !session_.NoteUnreadable() && !session_.Files().IsReadOnly() &&
         !session_.TextLocked() && session_.State().NoteModified;
}

void TypingSave::OnEdited() {
  if (!Writable()) return;
  dirty_ = true;
  frame_.CallSoon(SoonSlot::TypingPause, kPauseMs, [this] { Fire(); });
  // Not moved on by further typing: however long it goes on, a change
  // waits at most this long.
  if (!dueArmed_) {
    dueArmed_ = true;
    frame_.CallSoon(SoonSlot::TypingDue, kDueMs, [this] {
      dueArmed_ = false;
      Fire();
    });
  }
}

void TypingSave::OnNoteShown() {
  // LoadNote has waited for the worker: nothing of the last note is pending.
  ++generation_;
  std::string own;
  lastWritten_ = std::make_shared<const std::string>(session_.CurrentText(own));
  dirty_ = again_ = failureShown_ = false;
  Notice(std::string());
}

void TypingSave::OnNoteWritten(const std::string& text) {
  lastWritten_ = std::make_shared<const std::string>(text);
  dirty_ = again_ = false;
}

void TypingSave::Fire() {
  if (!dirty_ || !Writable()) return;
  // One write at a time; when it ends, the text as it is then goes.
  if (inFlight_) {
    again_ = true;
    return;
  }
  StartWrite();
}

void TypingSave::StartWrite() {
  dirty_ = false;
  inFlight_ = true;
  const std::string name = session_.CurrentNoteName();
  auto snapshot = session_.NoteSnapshot();
  Notebook& notebook = session_.Files();
  std::weak_ptr<int> alive = alive_;
  worker_.Run([this, alive, &notebook, name, snapshot = std::move(snapshot), last = lastWritten_,
               expected = session_.ShownStamp(), otherName = session_.ChangedOutsideNames(name),
               generation = generation_] {
    Outcome out;
    out.generation = generation;
    try {
      std::string text = snapshot();
      if (last && *last == text) {
        out.unchanged = true;
      } else {
        out.saved = notebook.WriteNoteUnlessChanged(name, text, expected, otherName);
        out.text = std::make_shared<const std::string>(std::move(text));
      }
    } catch (const std::exception& err) {
      out.error = err.what();
      if (out.error.empty()) out.error = "Cannot create file " + notebook.PathOf(name);
    }
    {
      std::lock_guard lock(mutex_);
      outcome_ = std::move(out);
    }
    frame_.CallOnWindowThread([this, alive] {
      if (alive.lock()) Collect(false);
    });
  });
}

void TypingSave::Collect(bool draining) {
  std::optional<Outcome> out;
  {
    std::lock_guard lock(mutex_);
    out.swap(outcome_);
  }
  // Already taken by a drain.
  if (!out) return;
  inFlight_ = false;
  if (out->generation == generation_) {
    if (!out->error.empty()) {
      // Said once, not at every pause; nothing else changes.
      if (!failureShown_)
        Notice("Not saved while typing: " + out->error + ". The text stays here.");
      failureShown_ = true;
    } else if (out->saved) {
      session_.TakeWrittenStamp(out->saved->written, !dirty_ && !again_);
      lastWritten_ = out->text;
      if (out->saved->kept) Notice(session_.KeptMessage(session_.CurrentNoteName(), *out->saved->kept));
      else if (failureShown_) Notice(std::string());
      failureShown_ = false;
    }
  }
  if (again_) {
    again_ = false;
    dirty_ = true;
    // The caller writes what is there now itself, or else a pause later does.
    if (draining) frame_.CallSoon(SoonSlot::TypingPause, kPauseMs, [this] { Fire(); });
    else Fire();
  }
}

void TypingSave::Drain() {
  if (!inFlight_) return;
  worker_.Wait();
  Collect(true);
}

void TypingSave::Notice(const std::string& text) {
  if (text.empty() && !noticeShown_) return;
  noticeShown_ = !text.empty();
  // A line break of the message stands as a space in a one-line notice.
  std::string line = text;
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  frame_.ShowNotice(line);
}

}  // namespace kelp
