// The real prompt: what it hands back to the core.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "GuiFixture.h"
#include "QtDialogs.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class QtDialogsTest : public QObject {
  Q_OBJECT

  // Puts text into the prompt's field once it is open, then presses OK.
  static void AnswerWith(const QString& text) {
    WhenModalOpens([text](QWidget* modal) {
      auto* dlg = qobject_cast<QInputDialog*>(modal);
      QVERIFY(dlg);
      auto* edit = dlg->findChild<QLineEdit*>();
      QVERIFY(edit);
      edit->setText(text);
      dlg->accept();
    });
  }

 private slots:
  void answerIsOneLineOfAtMost255Characters() {
    QWidget parent;
    QtDialogs dialogs(&parent);
    struct Case { QString typed; std::string answer; };
    const Case cases[] = {
        {"first line\nsecond line", "first line"},  // as pasted
        {"caf\u00e9", "caf\xC3\xA9"},
        {QString(300, 'x'), std::string(255, 'x')},
    };
    for (const auto& c : cases) {
      AnswerWith(c.typed);
      const auto answer = dialogs.Prompt("Rename The Current Tab", "Enter the new name", "old");
      QVERIFY(answer.has_value());
      QCOMPARE(QString::fromStdString(*answer), QString::fromStdString(c.answer));
    }
  }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
