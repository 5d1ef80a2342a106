#include "CommandWidgets.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "Bytes.h"
#include "base/CommandTable.h"
#include "base/Commands.h"

namespace kelp::gui {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A caption "Copy" with the shortcut "Ctrl+C" gives "Copy", a tab and "Ctrl+C"; without a shortcut
// no tab is added.
QString MenuText(std::string_view caption, std::string_view shortcut) {
  QString text = FromBytes(std::string(caption));
  // Text after a tab is shown right-aligned as the shortcut; the keys
  // themselves are dispatched by the shortcut filter.
  if (!shortcut.empty()) text += QLatin1Char('\t') + Q(shortcut);
  return text;
}

}  // namespace

CommandWidgets::CommandWidgets(QMainWindow* window, QComboBox* categoryBox, const ButtonPictureCache* pictures)
    : QObject(window), window_(window), pictureCache_(pictures) {
  // A desktop without an icon theme of its own (a bare X session, a
  // window manager alone) still gets pictures that say what they do. Made
  // the theme rather than its fallback: the fallback is searched only after
  // the large base theme has been read.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
    for (const QString& dir : QIcon::themeSearchPaths())
      if (QFileInfo::exists(dir + QStringLiteral("/Adwaita/index.theme"))) {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        break;
      }
  }
  if (pictureCache_) {
    pictureKey_ = ButtonPictureKey(window);
    shown_ = pictureCache_->Load(pictureKey_);
  }
  QHash<QString, QWidget*> containers;  // menus and bars by name
  // Radio entries next to each other in one menu are a group: the menu shows
  // radio marks for them. The command still sets both marks.
  QActionGroup* radios = nullptr;
  QString radiosParent;
  for (const CommandEntry& e : CommandTable()) {
    const QString name = Q(e.name);
    const QString parent = Q(e.parent);
    if (e.kind != EntryKind::Item) radios = nullptr;
    switch (e.kind) {
      case EntryKind::MenuBar:
        containers[name] = window->menuBar();
        break;
      case EntryKind::Popup: {
        auto* menu = new QMenu(window);
        menu->setObjectName(name);
        menu->setMinimumSize(1, 1);  // as a submenu's, below
        FillOnShow(menu);
        popups_[name] = menu;
        containers[name] = menu;
        break;
      }
      case EntryKind::ToolBar:
      case EntryKind::VerticalBar: {
        auto* bar = new QToolBar(name, window);
        bar->setObjectName(name);
        bar->setMovable(false);
        bar->setFloatable(false);
        if (e.kind == EntryKind::VerticalBar) {
          bar->setOrientation(Qt::Vertical);
          window->addToolBar(Qt::LeftToolBarArea, bar);
        } else {
          window->addToolBar(Qt::TopToolBarArea, bar);
        }
        bars_[name] = bar;
        containers[name] = bar;
        break;
      }
      case EntryKind::Submenu: {
        auto* menu = new QMenu(FromBytes(std::string(e.caption)), window);
        menu->setObjectName(name);
        // Shown with every entry hidden (no previous folder yet), a menu
        // would be 0 x 0: Qt then never maps its window again, and the
        // menu stays closed once entries show.
        menu->setMinimumSize(1, 1);
        FillOnShow(menu);
        QWidget* owner = containers.value(parent);
        QAction* act = nullptr;
        if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
          act = bar->addMenu(menu);
        } else if (auto* m = qobject_cast<QMenu*>(owner)) {
          act = menu->menuAction();
          unfilled_[m].append(act);
        }
        menus_[name] = menu;
        containers[name] = menu;
        if (act) actions_[name] = act;
        break;
      }
      case EntryKind::Item: {
        auto* act = new QAction(MenuText(e.caption, e.shortcut), window);
        act->setObjectName(name);
        act->setCheckable(e.flags & kCheckable);
        if (!(e.flags & kRadio)) {
          radios = nullptr;
        } else if (!radios || radiosParent != parent) {
          radios = new QActionGroup(window);
          radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
          radiosParent = parent;
        }
        if (radios) act->setActionGroup(radios);
        if (auto* m = qobject_cast<QMenu*>(containers.value(parent))) unfilled_[m].append(act);
        actions_[name] = act;
        break;
      }
      case EntryKind::Separator:
        if (auto* m = qobject_cast<QMenu*>(containers.value(parent))) {
          auto* sep = new QAction(m);
          sep->setSeparator(true);
          unfilled_[m].append(sep);
        }
        break;
      case EntryKind::Button:
      case EntryKind::DropDown: {
        auto* bar = qobject_cast<QToolBar*>(containers.value(parent));
        if (!bar) break;
        QIcon icon = StartPicture(name, e.name);
        const QString tip = Q(ShortHint(e.hint));
        auto* act = new QAction(icon, tip, window);
        act->setObjectName(name);
        act->setToolTip(tip);
        bar->addAction(act);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(act))) {
          button->setCursor(Qt::PointingHandCursor);
          if (icon.isNull()) button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        actions_[name] = act;
        buttons_.append({name, bar});
        break;
      }
      case EntryKind::ComboBox: {
        auto* bar = qobject_cast<QToolBar*>(containers.value(parent));
        if (!bar) break;
        categoryBox->setToolTip(Q(ShortHint(e.hint)));
        actions_[name] = bar->addWidget(categoryBox);
        break;
      }
      case EntryKind::Gap:
      case EntryKind::Divider:
        if (auto* bar = qobject_cast<QToolBar*>(containers.value(parent))) bar->addSeparator();
        break;
    }
  }
  // A drop-down's face runs nothing; its arrow opens the menu the table names.
  for (const CommandEntry& e : CommandTable()) {
    if (e.kind != EntryKind::DropDown) continue;
    QAction* act = actions_.value(Q(e.name));
    auto* bar = qobject_cast<QToolBar*>(containers.value(Q(e.parent)));
    if (!act || !bar) continue;
    act->setMenu(popups_.value(Q(e.opens)));
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(act))) b->setPopupMode(QToolButton::MenuButtonPopup);
  }
}

void CommandWidgets::FillOnShow(QMenu* menu) {
  // Before any other handler of the signal: the menu is sized after it.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { Fill(menu); });
}

void CommandWidgets::Fill(QMenu* menu) {
  const auto it = unfilled_.find(menu);
  if (it == unfilled_.end()) return;
  const QList<QAction*> entries = std::move(*it);
  unfilled_.erase(it);
  menu->addActions(entries);
}

QMenu* CommandWidgets::Popup(const QString& name) {
  QMenu* menu = popups_.value(name);
  // Its user may hand it to the desktop (the tray), which reads the entries
  // without showing it here.
  if (menu) Fill(menu);
  return menu;
}

// To be called once: a second call would connect the actions again and run each command twice per
// click. The core must be set before ApplyVisibility, which keeps bars hidden without it.
void CommandWidgets::Bind(Commands& commands) {
  commands_ = &commands;
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
    const QString name = it.key();
    const CommandEntry* e = FindEntry(name.toStdString());
    if (e && (e->kind == EntryKind::Item || e->kind == EntryKind::Button)) {
      const CommandId id = e->id;
      // triggered comes from the user's click and not from setChecked, so marks set here or by the
      // core do not run the command again. The name and id are copied, as the loop's variables are
      // gone by then.
      connect(it.value(), &QAction::triggered, this, [this, name, id] {
        // The action's own check flip is undone; the command sets the mark.
        if (QAction* a = actions_.value(name); a && a->isCheckable()) a->setChecked(commands_->IsChecked(id));
        commands_->Run(name.toStdString());
      });
    }
  }
  commands.SetView(this);
  for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) ApplyVisibility(it.key());
  for (auto it = bars_.cbegin(); it != bars_.cend(); ++it) ApplyVisibility(it.key());
  TidySeparators();
}

// The pixmaps are thrown away; asking for them makes the icons read their files. Hidden bars and
// buttons are skipped, as their pictures are not needed for the first frame.
void CommandWidgets::LoadButtonPictures() const {
  for (QToolBar* bar : std::as_const(bars_)) {
    if (bar->isHidden()) continue;
    const qreal ratio = bar->devicePixelRatio();
    for (QAction* act : bar->actions())
      if (act->isVisible() && !act->icon().isNull()) (void)act->icon().pixmap(bar->iconSize(), ratio);
  }
}

// A kept null image differs from a missing one: null means the button is known to have no picture
// and spares the theme search, while a name not kept goes to the theme.
QIcon CommandWidgets::StartPicture(const QString& name, std::string_view entry) const {
  if (shown_) {
    const auto kept = shown_->constFind(name);
    if (kept != shown_->cend()) return kept->isNull() ? QIcon() : QIcon(QPixmap::fromImage(*kept));
  }
  return ButtonIcon(window_->style(), entry);
}

void CommandWidgets::RefreshButtonPictures() {
  if (refreshed_) return;
  refreshed_ = true;
  const qreal ratio = window_->devicePixelRatio();
  ButtonPictureSet drawn;
  for (const auto& [name, bar] : std::as_const(buttons_)) {
    QAction* act = actions_.value(name);
    if (!act) continue;
    QIcon icon = act->icon();
    // Without kept pictures the buttons already carry the theme's icons, and these are only drawn
    // for saving.
    if (shown_) {
      // The theme's icon has every size and state; the kept picture one.
      icon = ButtonIcon(window_->style(), name.toStdString());
      act->setIcon(icon);
      // A button can gain or lose its picture here, so its text-only style is set anew either way.
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(act)))
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : bar->toolButtonStyle());
    }
    drawn.insert(name, PictureOf(icon, bar, ratio));
  }
  // Null pictures are in the set too, so the names and pixels of all buttons are compared. Nothing
  // is written when the theme still gives what was shown.
  if (pictureCache_ && (!shown_ || *shown_ != drawn)) pictureCache_->Save(pictureKey_, drawn);
  shown_.reset();
}

void CommandWidgets::TidySeparators() {
  // A separator shows between two visible entries only. Each change makes
  // the bar lay itself out again, so only the separators that differ change.
  for (QToolBar* bar : std::as_const(bars_)) {
    // With | for a separator, "| A | | B |" keeps only the first one between A and B: the leading
    // one has no entry before it, the second finds one already pending, and the last never meets a
    // visible entry. If B is hidden, none is kept. A separator's present visibility is not
    // consulted, so a hidden one can come back.
    QAction* pending = nullptr;  // a separator waiting for a visible entry after it
    bool seenEntry = false;
    QList<QAction*> shown;
    const QList<QAction*> acts = bar->actions();
    for (QAction* act : acts) {
      if (act->isSeparator()) {
        if (seenEntry && !pending) pending = act;
      } else if (act->isVisible()) {
        if (pending) shown.append(pending);
        pending = nullptr;
        seenEntry = true;
      }
    }
    for (QAction* act : acts)
      if (act->isSeparator()) act->setVisible(shown.contains(act));
  }
}

// Bars are looked up before actions. An entry nobody asked to hide counts as wanted. Before Bind a
// bar is hidden, while an action follows the wish alone.
void CommandWidgets::ApplyVisibility(const QString& name) {
  if (QToolBar* bar = bars_.value(name)) {
    bar->setVisible(wantVisible_.value(name, true) && commands_ && commands_->IsImplemented(name.toStdString()));
    return;
  }
  QAction* act = actions_.value(name);
  if (!act) return;
  const bool want = wantVisible_.value(name, true);
  // Entries of commands this build does not have are not offered at all.
  const bool implemented = !commands_ || commands_->IsImplemented(name.toStdString());
  act->setVisible(want && implemented);
}

void CommandWidgets::SetEnabled(const std::string& entry, bool enabled) {
  if (QAction* act = actions_.value(QString::fromStdString(entry))) act->setEnabled(enabled);
}

void CommandWidgets::SetChecked(const std::string& entry, bool checked) {
  if (QAction* act = actions_.value(QString::fromStdString(entry))) act->setChecked(checked);
}

void CommandWidgets::SetCaption(const std::string& entry, const std::string& caption) {
  const QString name = QString::fromStdString(entry);
  QAction* act = actions_.value(name);
  const CommandEntry* e = FindEntry(entry);
  if (!act || !e) return;
  // setText replaces the whole text, so the shortcut is added again from the table. For other
  // kinds the caption is ignored.
  if (e->kind == EntryKind::Item || e->kind == EntryKind::Submenu) act->setText(MenuText(caption, e->shortcut));
}

void CommandWidgets::SetHint(const std::string& entry, const std::string& hint) {
  const QString tip = FromBytes(std::string(ShortHint(hint)));
  if (QAction* act = actions_.value(QString::fromStdString(entry))) {
    act->setToolTip(tip);
    // A button's text is its hint, shown when it has no picture, so both change together; a menu
    // item keeps its caption.
    if (act->text().isEmpty() || EntryNamed(entry).kind == EntryKind::Button) act->setText(tip);
  }
}

void CommandWidgets::SetVisible(const std::string& entry, bool visible) {
  const QString name = QString::fromStdString(entry);
  const bool was = wantVisible_.value(name, true);
  wantVisible_[name] = visible;
  ApplyVisibility(name);
  // Only a change moves a separator: the whole table's pass, which repeats
  // what most entries already are, would otherwise tidy for every entry.
  if (was != visible) TidySeparators();
}

}  // namespace kelp::gui
