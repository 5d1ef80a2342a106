// Preloaded into the real program by the process tests: once the note
// editor shows the text in KELPMARK_TYPIST_WAIT_FOR, it types
// KELPMARK_TYPIST_TEXT as key presses, as a user would, then writes what the
// editor holds to the file KELPMARK_TYPIST_DONE. The program itself is
// unchanged; this only stands in for the keyboard.
//
// With KELPMARK_TYPIST_PACE_MS set it types one character each so many
// milliseconds, from the event loop as a person would, and after each adds
// a line "<characters typed> <wall clock in ms>" to KELPMARK_TYPIST_LOG.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <memory>

namespace {

void TypeKey(QPlainTextEdit* editor, QChar c) {
  const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(editor, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
  QApplication::sendEvent(editor, &release);
}

void TypeInto(QPlainTextEdit* editor, const QString& text) {
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  for (const QChar c : text) TypeKey(editor, c);
}

// One key per tick; each line of the log is written whole, so a kill
// between keys leaves whole lines.
void TypeAtPace(QPlainTextEdit* editor, const QString& text, int paceMs) {
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  const int log = ::open(qgetenv("KELPMARK_TYPIST_LOG").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  auto* timer = new QTimer(qApp);
  timer->setInterval(paceMs);
  auto typed = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (*typed >= text.size()) {
      timer->stop();
      return;
    }
    editor->moveCursor(QTextCursor::End);
    TypeKey(editor, text[*typed]);
    ++*typed;
    const QByteArray line =
        QByteArray::number(*typed) + ' ' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n';
    if (log >= 0 && ::write(log, line.constData(), static_cast<size_t>(line.size())) < 0) timer->stop();
  });
  timer->start();
}

void WatchForTheEditor() {
  auto* timer = new QTimer(qApp);
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    // With KELPMARK_TYPIST_BOXES set, a message box is read, its text added
    // to that file, and closed as a user would with Escape or its default.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        box && qEnvironmentVariableIsSet("KELPMARK_TYPIST_BOXES")) {
      QFile log(QString::fromLocal8Bit(qgetenv("KELPMARK_TYPIST_BOXES")));
      if (log.open(QIODevice::Append)) log.write(box->text().toUtf8() + "\n");
      if (box->escapeButton()) box->escapeButton()->click();
      else if (box->defaultButton()) box->defaultButton()->click();
      else box->reject();
      return;
    }
    const QString waitFor = QString::fromUtf8(qgetenv("KELPMARK_TYPIST_WAIT_FOR"));
    for (QWidget* w : QApplication::allWidgets()) {
      auto* editor = qobject_cast<QPlainTextEdit*>(w);
      if (!editor || editor->objectName() != QLatin1String("memo1") || !editor->isVisible()) continue;
      // "*part": any text holding part will do.
      const QString shown = editor->toPlainText();
      if (waitFor.startsWith(QLatin1Char('*')) ? !shown.contains(waitFor.mid(1)) : shown != waitFor) return;
      timer->stop();
      if (const int pace = qEnvironmentVariableIntValue("KELPMARK_TYPIST_PACE_MS"); pace > 0) {
        TypeAtPace(editor, QString::fromUtf8(qgetenv("KELPMARK_TYPIST_TEXT")), pace);
        return;
      }
      TypeInto(editor, QString::fromUtf8(qgetenv("KELPMARK_TYPIST_TEXT")));
      QFile done(QString::fromLocal8Bit(qgetenv("KELPMARK_TYPIST_DONE")));
      if (done.open(QIODevice::WriteOnly)) done.write(editor->toPlainText().toUtf8());
      return;
    }
  });
  // Once the event loop runs.
  QTimer::singleShot(0, timer, [timer] { timer->start(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheEditor)
