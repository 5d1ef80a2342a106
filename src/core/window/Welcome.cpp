/*
 * Decides whether the welcome bar is offered and keeps the answer. The settings must be loaded
 * before OfferOnce, which tests done_; each button goes through Done, so the bar is hidden before
 * a command runs.
 */
#include "window/Welcome.h"

#include "base/Commands.h"
#include "base/Session.h"
#include "ports/Ports.h"
#include "settings/Texts.h"

namespace kelp {

Welcome::Welcome(Session& session, Commands& commands, Language& texts, FrameView& frame)
    : session_(session), commands_(commands), texts_(texts), frame_(frame) {}

void Welcome::LoadSettings(const SettingsLoad& load) {
  if (load.Takes(SettingId::WelcomeDone)) done_ = load.record.YesNo(SettingId::WelcomeDone);
}

void Welcome::SaveSettings(SettingsRecord& record) const { record.SetYesNo(SettingId::WelcomeDone, done_); }

void Welcome::OfferOnce() {
  if (shown_ || done_) return;
  if (!NotebookIsNew()) {
    // A notebook already in use counts as the answer, so an empty one opened later brings no offer
    // either.
    done_ = true;
    return;
  }
  shown_ = true;
  frame_.ShowWelcome({texts_.Text(TextId::Dialogs_WelcomeMes), texts_.Text(TextId::DialogButt_WelcomeSample),
                      texts_.Text(TextId::DialogButt_WelcomeHelp), texts_.Text(TextId::DialogButt_WelcomeClose)});
}

bool Welcome::NotebookIsNew() {
  Notebook& files = session_.Files();
  if (files.Exists(Notebook::CategoryListName())) return false;
  const int category = session_.State().CurrentCategory;
  // Only the current category is searched, by tab number, so the tab list must be loaded first.
  for (size_t t = 0; t < session_.TabList().size(); ++t)
    if (files.Exists(Notebook::NoteName(category, static_cast<int>(t)))) return false;
  return true;
}

void Welcome::Done() {
  done_ = true;
  // The answer is recorded even with no bar up; only the hiding is skipped.
  if (!shown_) return;
  shown_ = false;
  frame_.HideWelcome();
}

void Welcome::OpenSample() {
  Done();
  commands_.Run(CommandId::OpenSampleNotebook);
}

void Welcome::ReadHelp() {
  Done();
  commands_.Run(CommandId::ShowHelp);
}

void Welcome::Close() { Done(); }

}  // namespace kelp
