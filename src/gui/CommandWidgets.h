#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>
#include <utility>

#include "ButtonPictures.h"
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
  // table puts it. With `pictures`, the buttons first show the pictures kept
  // there, until RefreshButtonPictures.
  CommandWidgets(QMainWindow* window, QComboBox* categoryBox, const ButtonPictureCache* pictures = nullptr);

  // Connects the actions to the core and hides what this build does not do.
  void Bind(Commands& commands);
  // Reads the shown tool bar buttons' pictures now, while the window system
  // maps a new window, rather than in its first frame.
  void LoadButtonPictures() const;
  // Gives the buttons the icon theme's pictures, and keeps those for the
  // next start when they are not what this start showed.
  void RefreshButtonPictures();

  // A popup, filled. The main menu's menus are filled when they first open.
  QMenu* Popup(const QString& name);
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
  // Entries go into a menu when it first opens: adding ~150 entries to
  // unshown menus would hold up the first frame. Their actions exist from
  // the start, so marks, captions and visibility are kept all along.
  void FillOnShow(QMenu* menu);
  void Fill(QMenu* menu);
  // A button's picture at start: the kept one, else the theme's.
  QIcon StartPicture(const QString& name, std::string_view entry) const;
  // Hides tool bar separators that would stand at an end or next to another.
  void TidySeparators();

  QMainWindow* window_;
  Commands* commands_ = nullptr;
  QHash<QString, QAction*> actions_;  // items, buttons, and the actions of submenus
  QHash<QString, QMenu*> menus_;      // submenus of the main menu and of popups
  QHash<QString, QMenu*> popups_;
  QHash<QString, QToolBar*> bars_;
  QHash<QString, bool> wantVisible_;
  QHash<QMenu*, QList<QAction*>> unfilled_;  // entries of menus not yet opened, in order
  QList<std::pair<QString, QToolBar*>> buttons_;  // buttons with their bars, in table order
  const ButtonPictureCache* pictureCache_ = nullptr;
  QByteArray pictureKey_;                   // what kept pictures must have been made for
  std::optional<ButtonPictureSet> shown_;   // the kept pictures this start showed
  bool refreshed_ = false;
};

}  // namespace kelp::gui
