/*
 * Lists a note's earlier versions together with deleted notes' versions, previews them, and puts
 * the chosen one into the editor. Labels are refreshed whenever a note is shown or the tabs
 * change, and the lookup of deleted notes later compares categories by those names. Restoring goes
 * through the editor and marks the note modified, so it writes no note file itself.
 */
#include "history/EarlierVersions.h"

#include <algorithm>
#include <cstdio>

#include "base/Commands.h"
#include "base/Session.h"
#include "history/NoteHistory.h"
#include "ports/Ports.h"
#include "ports/VersionsDialog.h"
#include "settings/Texts.h"
#include "text/Lines.h"

namespace kelp {

// Each step divides by 1024 and keeps one decimal: 1023 gives "1023 bytes", 1536 gives "1.5 KB"
// and 1572864 gives "1.5 MB".
std::string SizeText(uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  char buf[32];
  const double kb = static_cast<double>(bytes) / 1024;
  if (kb < 1024) std::snprintf(buf, sizeof buf, "%.1f KB", kb);
  else std::snprintf(buf, sizeof buf, "%.1f MB", kb / 1024);
  return buf;
}

EarlierVersions::EarlierVersions(Session& session, Dialogs& boxes, EditorView& editor, Commands& commands,
                                 Language& texts, VersionsDialog& dialog, NoteHistory& history)
    : session_(session), boxes_(boxes), editor_(editor), texts_(texts), dialog_(dialog), history_(history) {
  commands.Register(CommandId::ShowEarlierVersions, this, &EarlierVersions::Show);
  // The names a note is shown under go with its versions, so a deleted
  // note's can still be found by them.
  session_.noteShown.Connect(ShowPhase::Decorate, [this] { Label(); });
  session_.tabsChanged.Connect([this] { Label(); });
}

void EarlierVersions::LoadSettings(const SettingsLoad& load) {
  limitMB_ = load.record.Integer(SettingId::HistoryLimitMB);
  // Widened to 64 bits before the shift from megabytes to bytes: 4096 becomes 4294967296, more
  // than 32 bits hold.
  history_.SetLimit(static_cast<uint64_t>(limitMB_) << 20);
}

void EarlierVersions::SaveSettings(SettingsRecord& record) const {
  record.SetInteger(SettingId::HistoryLimitMB, limitMB_);
}

void EarlierVersions::Label() {
  if (!session_.HasShownTab()) return;
  const auto& categories = session_.CategoryList();
  const int c = session_.State().CurrentCategory;
  // An index outside the list gives an empty category name rather than a read past its end.
  const std::string category = c >= 0 && c < static_cast<int>(categories.size()) ? categories[static_cast<size_t>(c)] : "";
  history_.SetLabels(session_.Files().Folder(), session_.CurrentNoteName(), category, session_.CurrentTabName());
}

void EarlierVersions::TellFailure() {
  if (auto notice = history_.TakeNotice()) boxes_.Info(*notice);
}

void EarlierVersions::Show() {
  if (!session_.HasShownTab()) return;
  // What is typed now is a version too, before another can replace it.
  session_.SaveNote();
  TellFailure();
  const std::string folder = session_.Files().Folder();
  std::vector<NoteVersion> versions = history_.VersionsOf(folder, session_.CurrentNoteName());
  const auto& categories = session_.CategoryList();
  const int c = session_.State().CurrentCategory;
  const std::string shown = c >= 0 && c < static_cast<int>(categories.size()) ? categories[static_cast<size_t>(c)] : "";
  // The category's deleted tabs, and those of categories that are gone.
  for (auto& v : history_.Deleted(folder, [&](const std::string& category) {
         // A deleted tab whose category still exists elsewhere in the list is left out here; it is
         // offered when that category is the shown one.
         return category == shown || std::find(categories.begin(), categories.end(), category) == categories.end();
       }))
    versions.push_back(std::move(v));
  if (versions.empty()) {
    boxes_.Info(texts_.Text(TextId::Dialogs_NoVersionsMes));
    return;
  }
  // Row i describes versions[i]. The preview and the final choice both come back as row numbers,
  // so neither list may be reordered or filtered alone from here on.
  std::vector<VersionRow> rows;
  for (const auto& v : versions) {
    std::string whose;
    if (v.deleted) {
      whose = "deleted tab " + (v.tab.empty() ? std::string("?") : v.tab);
      // The category is named only where it differs from the shown one; a missing tab or category
      // name appears as "?".
      if (v.category != shown) whose += " (category " + (v.category.empty() ? std::string("?") : v.category) + ")";
    }
    rows.push_back({FormatLocalSeconds(v.time), SizeText(v.size), whose});
  }
  const std::string unreadable = "(This version cannot be read: its file in the history is missing or damaged.)";
  const auto preview = [&](int i) -> std::string {
    if (i < 0 || i >= static_cast<int>(versions.size())) return {};
    auto text = history_.Read(folder, versions[static_cast<size_t>(i)]);
    if (!text) return unreadable;
    // A glance, not the whole of a large note: its first lines.
    constexpr size_t kShown = 256u << 10;
    if (text->size() > kShown) {
      // Cuts just after the last line feed at or before byte 262144, so no line or UTF-8 character
      // is split. If the first line alone is longer than that, nothing of it is kept and only the
      // mark is shown.
      const size_t cut = text->rfind('\n', kShown);
      text->resize(cut == std::string::npos ? 0 : cut + 1);
      *text += "[...]";
    }
    return NormalizeNoteText(std::move(*text));
  };
  const auto choice = dialog_.ChooseVersion({texts_.Text(TextId::Dialogs_VersionsTitle),
                                             texts_.Text(TextId::DialogButt_RestoreVersion),
                                             texts_.Text(TextId::DialogButt_CancelVersion), "(empty)"},
                                            rows, preview);
  if (!choice || *choice < 0 || *choice >= static_cast<int>(versions.size())) return;
  // Read afresh, since the preview may have been shortened and a restore needs the whole text. The
  // read can fail even now, and then the note stays untouched.
  auto text = history_.Read(folder, versions[static_cast<size_t>(*choice)]);
  if (!text) {
    boxes_.Error(unreadable);
    return;
  }
  Restore(NormalizeNoteText(std::move(*text)));
}

void EarlierVersions::Restore(const std::string& text) {
  // Checked before anything is changed, so a refusal leaves the editor and the note as they were.
  if (session_.NoteUnreadable() || session_.TextLocked() || session_.Files().IsReadOnly()) {
    boxes_.Info("This note cannot be changed here now (Lock Text, or a note that is read-only); nothing was restored.");
    return;
  }
  if (session_.HoldsText() || session_.IsTableTab(session_.State().CurrentTab)) {
    // The table holds the text in cells: a whole new text is the text
    // view's to take.
    boxes_.Info("Show this note as text (Table > Show The Note as a Table) to restore an earlier version.");
    return;
  }
  // As if typed: one undo step, and the note saved as typing is.
  editor_.ReplaceAll(text);
  session_.MarkModified();
}

}  // namespace kelp
