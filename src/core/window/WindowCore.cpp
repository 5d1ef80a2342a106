/*
 * Builds the window's features over one session and one command table, connects them, and hands
 * the window's events to the feature concerned. Start enters the start folder, reads the settings
 * and the language, applies the options and then opens the notebook. Finished commands, tab
 * clicks, category choices and resizes ask for a delayed settings write, which is ignored until
 * the first notebook is being opened.
 */
#include "window/WindowCore.h"

#include "ports/Clock.h"
#include "ports/Ports.h"

namespace kelp {

// Members are initialised in the order the class declares them, not in the order of this list.
// Constructors such as those of settings_ and typingSave_ already register commands, so commands_
// and session_ must be declared before them. The clock is captured through a reference of its own
// because ports is a parameter and ends with the constructor.
WindowCore::WindowCore(Ports ports)
    : frame_(ports.frame),
      history_([&clock = ports.clock] { return LocalSeconds(clock.Now()); }),
      session_(ports.files, ports.trash, SessionViews{ports.dialogs, ports.editor, ports.tabs, ports.categories, ports.frame}),
      transactions_(session_.Files(), ports.trash, session_),
      table_(session_, ports.editor, transactions_, commands_, ports.grid, ports.frame),
      tabCommands_(session_, ports.dialogs, transactions_, commands_, language_, ports.chooser),
      subtabs_(session_, ports.dialogs, ports.editor, commands_, language_, ports.subtabs),
      images_(session_, ports.dialogs, ports.editor, commands_, ports.imageSurface, ports.colourDialog, table_, ports.frame),
      categoryEditor_(session_, ports.dialogs, transactions_, commands_, language_, ports.listEditor),
      switching_(session_, ports.dialogs, transactions_, commands_, language_, ports.frame),
      options_(session_, commands_,
               {ports.editor, ports.tabs, ports.subtabs, ports.grid, ports.frame, ports.colourDialog, ports.fontDialog}),
      editCommands_(session_, ports.editor, commands_, ports.clipboard),
      stamps_(session_, commands_, ports.clock, ports.regional),
      indexes_(session_, ports.dialogs, transactions_, commands_, language_, tabCommands_, ports.clock, ports.regional),
      files_(session_, ports.dialogs, transactions_, commands_, ports.fileDialogs, ports.frame),
      cipher_(session_, ports.dialogs, commands_, language_, ports.passwordPrompt, files_),
      folders_(session_, ports.dialogs, commands_, ports.fileDialogs),
      settings_(session_, ports.frame, ports.dialogs, ports.editor, commands_, language_, ports.settings, ports.fileDialogs),
      search_(session_, ports.dialogs, ports.editor, commands_, language_, ports.grid, ports.progress),
      print_(session_, ports.editor, commands_, language_, ports.printer, ports.printDialogs, ports.clock, ports.regional),
      handOff_(session_, ports.dialogs, ports.editor, commands_, ports.shell),
      sample_(session_, ports.dialogs, commands_, ports.shell),
      finder_(session_, commands_, search_, ports.findDialog),
      recovery_(session_, ports.dialogs, files_, ports.shell, ports.clock),
      welcome_(session_, commands_, language_, ports.frame),
      versions_(session_, ports.dialogs, ports.editor, commands_, language_, ports.versionsDialog, history_),
      outside_(session_, commands_, ports.editor, ports.folderWatch),
      conflicts_(session_, commands_, ports.dialogs, ports.copies),
      typingSave_(session_, commands_, ports.frame, ports.worker) {
  session_.Files().SetWriteWatch(&history_);
  // The features that keep settings, in the order they read them.
  for (SettingsOwner* owner : std::initializer_list<SettingsOwner*>{
           &options_, &table_, &subtabs_, &images_, &tabCommands_, &switching_, &folders_, &cipher_, &welcome_,
           &versions_, &typingSave_})
    settings_.Own(*owner);
  // Runs after the loop because the defaults reach only owners already added. They stay in force
  // if no start folder can be entered.
  settings_.ApplyDefaults();
  switching_.ending.Connect([this] { settings_.SaveSettings(); });
  switching_.SetSaveFailureHandler(
      [this](const FileError& err, bool canAsk) { return recovery_.OnEndingSaveFailed(err, canAsk); });
  commands_.SetFailureHandler([this](const FileError& err) {
    session_.ReportFailure(err);
    // A list another program changed refused the command: the window shows
    // the lists as they are now.
    session_.ReloadStaleLists();
  });
  // A crash loses no option, place or folder changed in the session: the
  // settings are written a moment after a change, as well as at the end.
  commands_.SetAfterCommand([this] {
    // Does nothing before started_ is set, so a command run during start-up schedules no write.
    SettingsSoon();
    versions_.TellFailure();
    outside_.AfterCommand();
  });
  // Comes last, when the features have registered their commands and the defaults have set the
  // check marks.
  commands_.SetView(&ports.commands);
}

void WindowCore::Start(const std::string& currentDir, const std::string& fallbackDir, const std::string& namedFolder) {
  PrepareStart(currentDir, fallbackDir, namedFolder);
  OpenFirstNotebook();
}

void WindowCore::PrepareStart(const std::string& currentDir, const std::string& fallbackDir,
                              const std::string& namedFolder) {
  // The order matters: LoadLanguage takes the language name from the record LoadSettings fills,
  // and the named folder is applied after the stored values so that loading cannot replace it. If
  // no start folder is entered, all three steps are skipped and the named folder is not used.
  if (switching_.EnterStartFolder(currentDir, fallbackDir)) {
    settings_.LoadSettings();
    folders_.UseNamedFolder(namedFolder, currentDir);
    settings_.LoadLanguage();
  }
  // Outside the condition, so the window gets its options from the defaults even when no settings
  // were read.
  options_.Apply();
  subtabs_.ApplyOptions();
}

void WindowCore::OpenFirstNotebook() {
  // Without a start folder started_ stays false, and SettingsSoon never schedules a write.
  if (session_.State().StartFolder.empty()) return;
  // Set before the notebook opens, so a change made while opening it can already schedule a write.
  started_ = true;
  switching_.OpenNotebook();
  recovery_.OfferKeptNotes();
  // Must follow OpenNotebook: the offer looks for note files by the current category and its tab
  // list.
  welcome_.OfferOnce();
}

// Judges by the file's stamp, without reading the note. It looks at the last used position, not
// the current one, and answers false while no working folder is known.
bool WindowCore::FirstNoteIsSmall() {
  constexpr uint64_t kSmall = 64 << 10;
  const WindowState& state = session_.State();
  if (state.WorkingDir.empty()) return false;
  std::string folder = state.WorkingDir;
  // The note name is appended directly, so "/notes" needs the slash and "/notes/" does not.
  if (folder.back() != '/') folder += '/';
  // No file: a new notebook, whose first note is empty.
  const auto stamp =
      session_.Files().Files().Stamp(folder + Notebook::NoteName(state.LastUsedCategory, state.LastUsedTab));
  // The limit is 64 << 10 = 65536 bytes and is included: 65536 is small, 65537 is not.
  return !stamp || stamp->size <= kSmall;
}

void WindowCore::OnNoteEdited() { session_.MarkModified(); }

void WindowCore::SettingsSoon() {
  if (!started_) return;
  // SaveSettings collects the values when the second is over, so changes made during the wait are
  // written too.
  frame_.CallSoon(1000, [this] { settings_.SaveSettings(); });
}

void WindowCore::OnTabClicked(int index) {
  switching_.OnTabClicked(index);
  // The click goes straight to switching_ and not through commands_.Run, so the settings write and
  // the failure message are asked for here as well.
  SettingsSoon();
  versions_.TellFailure();
}

void WindowCore::OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop) {
  switching_.OnTabStripPressed(button, x, y, windowLeft, windowTop);
}

void WindowCore::OnSubtabStripPressed(MouseButton button) { subtabs_.OnStripPressed(button); }

void WindowCore::OnCategoryChosen(int index) {
  switching_.OnCategoryChosen(index);
  SettingsSoon();
}

void WindowCore::OnCellEdited(int col, int row, const std::string& text) { table_.OnCellEdited(col, row, text); }

void WindowCore::OnGridPopup(int x, int y) { table_.OnGridPopup(x, y); }

void WindowCore::OnResize() {
  // The write is only scheduled here; the layout calls below run before it.
  SettingsSoon();
  subtabs_.LayoutSubtabStrip();
  images_.OnResize();
}

void WindowCore::OnPicturePressed(MouseButton button, int x, int y) { images_.OnPressed(button, x, y); }

void WindowCore::OnPictureMoved(int x, int y) { images_.OnMoved(x, y); }

void WindowCore::OnPictureReleased(MouseButton button) { images_.OnReleased(button); }

void WindowCore::OnPicturePopup(int x, int y) { images_.OnPopup(x, y); }

bool WindowCore::OnCloseRequested(bool canAsk) { return switching_.End(canAsk); }

void WindowCore::OnEditorPressed() { handOff_.OnEditorPressed(); }

void WindowCore::OnWelcomeSampleChosen() { welcome_.OpenSample(); }

void WindowCore::OnWelcomeHelpChosen() { welcome_.ReadHelp(); }

void WindowCore::OnWelcomeClosed() { welcome_.Close(); }

void WindowCore::OnFindInNotebook(const std::string& text, FindOptions options) { finder_.Find(text, options); }

void WindowCore::OnFoundRowChosen(int row) { finder_.ShowRow(row); }

// Only the picture is fitted again; unlike OnResize, this neither lays out the subtab strip nor
// schedules a settings write.
void WindowCore::OnPictureRoomResized() { images_.OnResize(); }

void WindowCore::SetSampleFolders(std::string shipped, std::string copy) {
  sample_.SetFolders(std::move(shipped), std::move(copy));
}

void WindowCore::SetKeptNotesFolder(std::string folder) { recovery_.SetFolder(std::move(folder)); }

void WindowCore::SetLanguagePlaces(LanguagePlaces places) { settings_.SetLanguagePlaces(std::move(places)); }

void WindowCore::OnRemoteFileDropped(const std::string& address) { files_.OnRemoteFileDropped(address); }

void WindowCore::OnFilesDropped(const std::vector<std::string>& paths) {
  // A drop does not run as a command, so the failure handler set on commands_ does not cover it;
  // the catch keeps a FileError from reaching the window's event code.
  try {
    files_.OnFilesDropped(paths);
  } catch (const FileError& err) {
    session_.ReportFailure(err);
  }
}

bool WindowCore::OnKey(const std::string& key) {
  // F1 is the window's help key, not a menu entry's.
  if (key == "F1") {
    commands_.Run(CommandId::ShowHelp);
    // F1 counts as handled whatever the help command does, and never reaches the shortcut table.
    return true;
  }
  return commands_.DispatchShortcut(key);
}

}  // namespace kelp
