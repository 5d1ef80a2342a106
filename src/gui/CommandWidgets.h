#pragma once
#include <QHash>
#include <QObject>
#include <functional>

#include "ports/Ports.h"

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QToolBar;

namespace kelp {
class Commands;
}

namespace kelp::gui {

// The menus, popups and tool bars, built from the command table; mirrors
// the core's command state onto them.
class CommandWidgets : public QObject, public CommandView {
  Q_OBJECT
 public:
  // Builds everything into the window. The category box is placed where the
  // table puts it.
  CommandWidgets(QMainWindow* window, QComboBox* categoryBox);

  // Connects the actions to the core and hides what this build does not do.
  void Bind(Commands& commands);
  // Reads the shown tool bar buttons' pictures now, while the window system
  // maps a new window, rather than in its first frame.
  void LoadButtonPictures() const;

  QMenu* Popup(const QString& name) const { return popups_.value(name); }
  QAction* Action(const QString& name) const { return actions_.value(name); }
  QToolBar* Bar(const QString& name) const { return bars_.value(name); }
  QMenu* Menu(const QString& name) const { return menus_.value(name); }

  void SetEnabled(const std::string& entry, bool enabled) override;
  void SetChecked(const std::string& entry, bool checked) override;
  void SetCaption(const std::string& entry, const std::string& caption) override;
  void SetVisible(const std::string& entry, bool visible) override;
  void SetHint(const std::string& entry, const std::string& hint) override;

 private:
  void ApplyVisibility(const QString& name);
  // Hides tool bar separators that would stand at an end or next to another.
  void TidySeparators();

  QMainWindow* window_;
  Commands* commands_ = nullptr;
  QHash<QString, QAction*> actions_;  // items, buttons, and the actions of submenus
  QHash<QString, QMenu*> menus_;      // submenus of the main menu and of popups
  QHash<QString, QMenu*> popups_;
  QHash<QString, QToolBar*> bars_;
  QHash<QString, bool> wantVisible_;
};

}  // namespace kelp::gui
