/*
 * Qt asks the installed factory for an interface when a strip is first queried, and gets one
 * object for the strip, which in turn creates a small object per tab on demand. Tab objects hold
 * no caption or geometry of their own: they ask the strip each time, so later changes show without
 * any update here. The strip's object keeps the ids of its tab objects and deletes them when it
 * goes.
 */
#include "TabStripAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "TabStrip.h"

namespace kelp::gui {

namespace {

// Screen readers see the strip as a page tab list and each tab as a page
// tab named by its caption. Tab interfaces are made when first asked for.
class AccessibleTab : public QAccessibleInterface {
 public:
  AccessibleTab(TabStrip* strip, int index) : strip_(strip), index_(index) {}

  // Tab objects are kept when the strip shrinks: cut from 5 tabs to 3, those with index 3 and 4
  // turn invalid, and become valid again if the tabs return.
  bool isValid() const override { return strip_ && index_ < strip_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? strip_->tabCaption(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // Clipped to the visible area, so a tab half under the scroll arrows reports only the part
    // that shows.
    const QRect r = strip_->tabRect(index_) & strip_->tabArea();
    return QRect(strip_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.selectable = true;
    s.selected = strip_->SelectedTab() == index_;
    s.invisible = !strip_->isVisible() || !strip_->tabArea().intersects(strip_->tabRect(index_));
    s.offscreen = s.invisible;
    return s;
  }
  int index() const { return index_; }

 private:
  QPointer<TabStrip> strip_;
  int index_;
};

class AccessibleTabStrip : public QAccessibleWidget {
 public:
  explicit AccessibleTabStrip(TabStrip* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}
  // The tabs have no QObject whose destruction would make Qt drop them, so their registered
  // interfaces are deleted here.
  ~AccessibleTabStrip() override {
    for (const QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Strip()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= Strip()->count()) return nullptr;
    if (const auto it = tabs_.constFind(index); it != tabs_.constEnd()) return QAccessible::accessibleInterface(*it);
    auto* tab = new AccessibleTab(Strip(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The role and parent tests must come before the cast, as any interface may be passed in.
    if (!child || child->role() != QAccessible::PageTab || child->parent() != this) return -1;
    return static_cast<const AccessibleTab*>(child)->index();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // A point beside the tabs gives -1, which child() turns into null.
    return child(Strip()->tabAt(Strip()->mapFromGlobal(QPoint(x, y))));
  }

 private:
  TabStrip* Strip() const { return static_cast<TabStrip*>(widget()); }
  mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* AccessibleFactory(const QString& key, QObject* object) {
  // Null for any other class lets Qt go on looking elsewhere.
  if (key == QLatin1String(TabStrip::staticMetaObject.className()))
    if (auto* strip = qobject_cast<TabStrip*>(object)) return new AccessibleTabStrip(strip);
  return nullptr;
}

}  // namespace

void InstallTabStripAccessibility() {
  // The static's initialiser runs once, so repeated calls don't install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace kelp::gui
