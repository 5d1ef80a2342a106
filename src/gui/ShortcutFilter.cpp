#include "ShortcutFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "window/Commands.h"

namespace kelp::gui {

ShortcutFilter::ShortcutFilter(QWidget* window, Commands& commands, QObject* parent)
    : QObject(parent), window_(window), commands_(commands) {}

QString ShortcutFilter::KeyName(const QKeyEvent& event) {
  const int key = event.key();
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
      key == Qt::Key_Alt || key == Qt::Key_Meta)
    return {};
  const Qt::KeyboardModifiers mods =
      event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  return QKeySequence(QKeyCombination(mods, Qt::Key(key))).toString(QKeySequence::PortableText);
}

bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only keys meant for the main window itself; dialogs and open menus keep theirs.
  if (!widget || widget->window() != window_ || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return false;
  const QString name = KeyName(*static_cast<QKeyEvent*>(event));
  if (name.isEmpty()) return false;
  return commands_.DispatchShortcut(name.toStdString());
}

}  // namespace kelp::gui
