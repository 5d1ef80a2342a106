#include "ShortcutFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>


namespace kelp::gui {

ShortcutFilter::ShortcutFilter(QWidget* window, Dispatch dispatch, QObject* parent)
    : QObject(parent), window_(window), dispatch_(std::move(dispatch)) {}

namespace {

// The letter keys by their position (X11 / evdev key codes of a PC
// keyboard), so that Ctrl+S is found when a non-Latin layout makes the key
// report a Cyrillic or Greek letter.
Qt::Key LatinLetterAt(quint32 scanCode) {
  static constexpr struct { quint32 code; Qt::Key key; } kLetters[] = {
      {24, Qt::Key_Q}, {25, Qt::Key_W}, {26, Qt::Key_E}, {27, Qt::Key_R}, {28, Qt::Key_T}, {29, Qt::Key_Y},
      {30, Qt::Key_U}, {31, Qt::Key_I}, {32, Qt::Key_O}, {33, Qt::Key_P}, {38, Qt::Key_A}, {39, Qt::Key_S},
      {40, Qt::Key_D}, {41, Qt::Key_F}, {42, Qt::Key_G}, {43, Qt::Key_H}, {44, Qt::Key_J}, {45, Qt::Key_K},
      {46, Qt::Key_L}, {52, Qt::Key_Z}, {53, Qt::Key_X}, {54, Qt::Key_C}, {55, Qt::Key_V}, {56, Qt::Key_B},
      {57, Qt::Key_N}, {58, Qt::Key_M},
  };
  for (const auto& l : kLetters)
    if (l.code == scanCode) return l.key;
  return Qt::Key_unknown;
}

}  // namespace

QString ShortcutFilter::KeyName(const QKeyEvent& event) {
  int key = event.key();
  // A letter beyond Latin-1 with Ctrl held: name the key by its position.
  if (key >= 0x100 && key < Qt::Key_Escape && (event.modifiers() & Qt::ControlModifier)) {
    const Qt::Key latin = LatinLetterAt(event.nativeScanCode());
    if (latin != Qt::Key_unknown) key = latin;
  }
  if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
      key == Qt::Key_Alt || key == Qt::Key_Meta)
    return {};
  Qt::KeyboardModifiers mods =
      event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  // X11 reports Shift+Tab as Backtab: named as the keys pressed, Ctrl+Shift+Tab.
  if (key == Qt::Key_Backtab) {
    key = Qt::Key_Tab;
    mods |= Qt::ShiftModifier;
  }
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
  return dispatch_(name.toStdString());
}

}  // namespace kelp::gui
