#pragma once
// What screen readers are told of a tab strip: a page tab list whose tabs
// are page tabs named by their captions.

namespace kelp::gui {

// Once per process, before the first strip is made.
void InstallTabStripAccessibility();

}  // namespace kelp::gui
