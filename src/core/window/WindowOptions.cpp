#include "window/WindowOptions.h"

#include "base/Session.h"
#include "ports/Ports.h"
#include "base/Commands.h"

namespace kelp {

WindowOptions::WindowOptions(Session& session, Commands& commands, EditorView& editor, TabStripView& tabs,
                             TabStripView& subtabs)
    : session_(session), commands_(commands), editor_(editor), tabs_(tabs), subtabs_(subtabs) {
  commands_.SetChecked(CommandId::ToggleMultiRowTabs, true);
  commands_.SetChecked(CommandId::ToggleWrapLines, false);
  // The vertical tool bar starts hidden: its show option defaults to off.
  commands_.SetVisible("VerticalBar", false);
  commands_.Register(CommandId::ToggleWrapLines, this, &WindowOptions::ToggleWrapLines);
  commands_.Register(CommandId::ToggleMultiRowTabs, this, &WindowOptions::ToggleMultiRowTabs);
}

void WindowOptions::Apply() {
  const bool multi = commands_.IsChecked(CommandId::ToggleMultiRowTabs);
  tabs_.SetMultiRow(multi);
  subtabs_.SetMultiRow(multi);
  editor_.SetWordWrap(commands_.IsChecked(CommandId::ToggleWrapLines));
}

void WindowOptions::ToggleWrapLines() { editor_.SetWordWrap(commands_.Toggle(CommandId::ToggleWrapLines)); }

void WindowOptions::ToggleMultiRowTabs() {
  const bool on = commands_.Toggle(CommandId::ToggleMultiRowTabs);
  tabs_.SetMultiRow(on);
  subtabs_.SetMultiRow(on);
  session_.layoutChanged.Emit();
}

}  // namespace kelp
