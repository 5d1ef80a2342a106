#pragma once
// The first start: a bar above the note offers the sample notebook and the
// help, once. It is never a box in the way nor text in a note; once used or
// closed it does not come back (a setting of our own says so).
//
// Offered only on a start whose notebook is new: no category list and no
// note for any tab shown. A user who already has notes (an earlier
// version's notebook, a synced one, the sample itself) knows where they
// are, and is not asked later either.
#include "settings/SettingsOwner.h"

namespace kelp {

class Commands;
class FrameView;
class Language;
class Session;

class Welcome : public SettingsOwner {
 public:
  Welcome(Session& session, Commands& commands, Language& texts, FrameView& frame);
  // Its settings (SettingsOwner).
  void LoadSettings(const SettingsLoad& load) override;
  void SaveSettings(SettingsRecord& record) const override;

  // After the first notebook is open.
  void OfferOnce();
  bool Shown() const { return shown_; }

  // The bar's three buttons: each closes it for good.
  void OpenSample();
  void ReadHelp();
  void Close();

 private:
  // No category list, and none of the shown tabs has a note file.
  bool NotebookIsNew();
  void Done();

  Session& session_;
  Commands& commands_;
  Language& texts_;
  FrameView& frame_;
  bool shown_ = false;
  bool done_ = false;  // answered once: never offered again
};

}  // namespace kelp
