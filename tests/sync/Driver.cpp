// Preloaded into the real program by the sync test: runs the steps of the
// file KELPMARK_DRIVER_SCRIPT one at a time, as a user at the keyboard would
// (menu entries by their names, key presses into the note), and answers the
// boxes the steps open. Boxes nobody expected are logged to
// KELPMARK_DRIVER_LOG and closed as a user would with Escape. The program
// itself is unchanged.
//
// Steps, one a line:
//   waitfile PATH     go on once PATH exists (the test's go-ahead)
//   touch PATH        make PATH (tell the test a step is done)
//   sleep MS
//   action NAME       trigger the menu entry NAME
//   type TEXT         type TEXT at the end of the note
//   prompt TEXT       the next input box gets TEXT and OK
//   confirm           the next question box gets its Yes/OK
//   select N          row N of the list in the next box
//   click NAME        the button NAME of the box that is open
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <deque>

namespace {

struct Step {
  QString verb, arg;
};

std::deque<Step> steps;    // the script, at the main window
std::deque<Step> answers;  // for the boxes the running step opens
qint64 sleepUntil = 0;
bool inAction = false;  // a step's menu entry is running (its boxes open)

void Log(const QString& line) {
  QFile log(QString::fromLocal8Bit(qgetenv("KELPMARK_DRIVER_LOG")));
  if (log.open(QIODevice::Append)) log.write(line.toUtf8() + "\n");
}

QPlainTextEdit* Editor() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && e->objectName() == QLatin1String("memo1")) return e;
  return nullptr;
}

void TypeInto(QPlainTextEdit* editor, const QString& text) {
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  for (const QChar c : text) {
    const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &release);
  }
}

// A box is open: the next answer, or Escape.
void AnswerBox(QWidget* box) {
  const Step a = answers.empty() ? Step{} : answers.front();
  if (auto* input = qobject_cast<QInputDialog*>(box)) {
    if (a.verb != QLatin1String("prompt")) {
      Log("unexpected input box: " + input->labelText());
      input->reject();
      return;
    }
    answers.pop_front();
    input->setTextValue(a.arg);
    input->accept();
    return;
  }
  if (auto* message = qobject_cast<QMessageBox*>(box)) {
    if (a.verb == QLatin1String("confirm")) {
      answers.pop_front();
      for (QAbstractButton* b : message->buttons()) {
        const auto role = message->buttonRole(b);
        if (role == QMessageBox::YesRole || role == QMessageBox::AcceptRole) {
          b->click();
          return;
        }
      }
    }
    Log("box: " + message->text());
    if (message->escapeButton()) message->escapeButton()->click();
    else if (message->defaultButton()) message->defaultButton()->click();
    else message->reject();
    return;
  }
  if (a.verb == QLatin1String("select")) {
    answers.pop_front();
    if (auto* list = box->findChild<QListWidget*>()) list->setCurrentRow(a.arg.toInt());
    return;
  }
  if (a.verb == QLatin1String("click")) {
    answers.pop_front();
    if (auto* b = box->findChild<QPushButton*>(a.arg)) {
      // Clicked from the event loop: the click may open a box of its own.
      QTimer::singleShot(0, b, [b] { b->click(); });
      return;
    }
    Log("no button " + a.arg);
  }
}

bool IsAnswer(const QString& verb) {
  return verb == QLatin1String("prompt") || verb == QLatin1String("confirm") || verb == QLatin1String("select") ||
         verb == QLatin1String("click");
}

void Tick() {
  static bool busy = false;
  if (busy) return;
  if (QWidget* box = QApplication::activeModalWidget()) {
    busy = true;
    AnswerBox(box);
    busy = false;
    return;
  }
  if (inAction || steps.empty() || QDateTime::currentMSecsSinceEpoch() < sleepUntil) return;
  const Step s = steps.front();
  if (s.verb == QLatin1String("waitfile")) {
    if (!QFileInfo::exists(s.arg)) return;
    steps.pop_front();
    return;
  }
  steps.pop_front();
  if (qEnvironmentVariableIsSet("KELPMARK_DRIVER_TRACE")) Log("step " + s.verb + " " + s.arg);
  // The answers for the boxes this step opens come right after it.
  while (!steps.empty() && IsAnswer(steps.front().verb)) {
    answers.push_back(steps.front());
    steps.pop_front();
  }
  if (s.verb == QLatin1String("touch")) {
    QFile f(s.arg);
    if (f.open(QIODevice::WriteOnly)) f.write(Editor() ? Editor()->toPlainText().toUtf8() : QByteArray());
  } else if (s.verb == QLatin1String("sleep")) {
    sleepUntil = QDateTime::currentMSecsSinceEpoch() + s.arg.toInt();
  } else if (s.verb == QLatin1String("type")) {
    if (auto* e = Editor()) TypeInto(e, s.arg);
  } else if (s.verb == QLatin1String("action")) {
    QAction* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* a = w->findChild<QAction*>(s.arg)) found = a;
    if (!found) Log("no action " + s.arg);
    else if (!found->isEnabled()) Log("disabled: " + s.arg);
    // Its boxes are answered from the ticks that run in their loops.
    else {
      // From the event loop, not from this tick: a timer is not fired again
      // while its own handler runs, and the ticks must answer the boxes.
      inAction = true;
      QTimer::singleShot(0, found, [found] {
        found->trigger();
        inAction = false;
      });
    }
  } else {
    Log("unknown step " + s.verb);
  }
}

void Load() {
  QFile script(QString::fromLocal8Bit(qgetenv("KELPMARK_DRIVER_SCRIPT")));
  if (!script.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& raw : script.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const int space = line.indexOf(' ');
    steps.push_back({space < 0 ? line : line.left(space), space < 0 ? QString() : line.mid(space + 1)});
  }
  auto* timer = new QTimer(qApp);
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [] { Tick(); });
  timer->start();
}

void StartSoon() { QTimer::singleShot(0, [] { Load(); }); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartSoon)
