#include "window/WindowCore.h"

#include "ports/Ports.h"

namespace kelp {

WindowCore::WindowCore(Ports ports)
    : session_(ports.files, ports.trash, SessionViews{ports.dialogs, ports.editor, ports.tabs, ports.categories, ports.frame}),
      table_(session_, commands_, ports.grid, ports.frame),
      tabCommands_(session_, commands_, language_, ports.chooser),
      subtabs_(session_, commands_, language_, ports.subtabs),
      categoryEditor_(session_, commands_, language_, ports.listEditor),
      switching_(session_, commands_, language_, ports.frame),
      options_(session_, commands_, ports.editor, ports.tabs, ports.subtabs),
      search_(session_, commands_, language_, ports.grid, ports.progress) {
  commands_.SetFailureHandler([this](const FileError& err) { session_.ReportFailure(err); });
  commands_.SetView(&ports.commands);
}

void WindowCore::Start(const std::string& currentDir, const std::string& fallbackDir) {
  options_.Apply();
  subtabs_.ApplyOptions();
  switching_.Start(currentDir, fallbackDir);
}

void WindowCore::OnNoteEdited() { session_.MarkModified(); }

void WindowCore::OnTabClicked(int index) { switching_.OnTabClicked(index); }

void WindowCore::OnTabStripPressed(MouseButton button, int x, int y, int windowLeft, int windowTop) {
  switching_.OnTabStripPressed(button, x, y, windowLeft, windowTop);
}

void WindowCore::OnSubtabStripPressed(MouseButton button) { subtabs_.OnStripPressed(button); }

void WindowCore::OnCategoryChosen(int index) { switching_.OnCategoryChosen(index); }

void WindowCore::OnCellEdited(int col, int row, const std::string& text) { table_.OnCellEdited(col, row, text); }

void WindowCore::OnGridPopup(int x, int y) { table_.OnGridPopup(x, y); }

void WindowCore::OnResize() { subtabs_.LayoutSubtabStrip(); }

bool WindowCore::OnCloseRequested() { return switching_.End(); }

bool WindowCore::OnKey(const std::string& key) {
  // F1 is the window's help key, not a menu entry's.
  if (key == "F1") {
    commands_.Run(CommandId::ShowHelp);
    return true;
  }
  return commands_.DispatchShortcut(key);
}

}  // namespace kelp
