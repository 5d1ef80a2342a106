// The real prompt: what it hands back to the core.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "GuiFixture.h"
#include "QtDialogs.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

// Drives the real modal dialogs and checks what each call hands back: a text, a yes or no, a
// button index or a font. The calls block while their dialog is open, so each test first registers
// a callback with WhenModalOpens and only then makes the call. The callback looks at the open
// dialog and closes it, which lets the call return. Each dialog needs its own registration, so the
// loops register again before every call.
class QtDialogsTest : public QObject {
  Q_OBJECT

  // Puts text into the prompt's field once it is open, then presses OK.
  static void AnswerWith(const QString& text) {
    // The callback runs after AnswerWith has returned, so it holds its own copy of the text.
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
    // The core gets UTF-8: the single character é comes back as the two bytes C3 A9. Of 300 typed
    // x, the first 255 are kept.
    const Case cases[] = {
        {"first line\nsecond line", "first line"},  // as pasted
        {"caf\u00e9", "caf\xC3\xA9"},
        {QString(300, 'x'), std::string(255, 'x')},
    };
    for (const auto& c : cases) {
      AnswerWith(c.typed);
      const auto answer = dialogs.Prompt("Rename The Current Tab", "Enter the new name", "old");
      // A failed QVERIFY leaves the test method here, so an empty answer is not dereferenced
      // below.
      QVERIFY(answer.has_value());
      QCOMPARE(QString::fromStdString(*answer), QString::fromStdString(c.answer));
    }
  }

  // Names that look like markup are shown as typed, in every box.
  void namesInBoxesArePlainText() {
    QWidget parent;
    QtDialogs dialogs(&parent);
    for (const char* name : {"b", "Title", "<b>Work", "x<br>y", "a & b", "<em>"}) {
      const std::string message = std::string("Delete tab <") + name + ">\r DELETES NOTES IN TAB";
      // The core's line break is \r and the label must hold \n. The angle brackets stay, so the
      // name "b" is shown as "<b>".
      const QString shown = QString("Delete tab <%1>\n DELETES NOTES IN TAB").arg(name);
      QStringList seen;
      auto look = [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        // text() returns the source string even when a label renders it as markup, so the format
        // has to be checked as well as the text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        seen << label->text();
        // Rejecting is what makes Confirm answer false below.
        box->reject();
      };
      WhenModalOpens(look);
      dialogs.Info(message);
      WhenModalOpens(look);
      QVERIFY(!dialogs.Confirm(message));
      WhenModalOpens(look);
      dialogs.Error(message);
      // Three entries also prove that all three boxes opened and that the callback got past its
      // checks each time.
      QCOMPARE(seen, (QStringList{shown, shown, shown}));

      WhenModalOpens([name](QWidget* modal) {
        auto* dlg = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dlg);
        bool found = false;
        // The prompt's label is found by its text; the flag catches the case where no label
        // carries the name exactly.
        for (auto* label : dlg->findChildren<QLabel*>()) {
          if (label->text() != QLatin1String(name)) continue;
          found = true;
          QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QVERIFY(found);
        dlg->reject();
      });
      // A dismissed prompt gives no value at all, not the old text.
      QVERIFY(!dialogs.Prompt("Rename", name, "old").has_value());
    }
  }

  // A question of the core's own buttons: the index of the one pressed;
  // Escape is the last one, the Cancel.
  void choiceGivesThePressedButton() {
    QWidget parent;
    QtDialogs dialogs(&parent);
    const std::vector<std::string> buttons = {"Save As...", "Discard changes", "Cancel"};
    struct Case { QString press; int index; };
    // "<Escape>" is no caption but a marker for the key press; it must give the same index as a
    // click on Cancel.
    const Case cases[] = {{"Save As...", 0}, {"Discard changes", 1}, {"Cancel", 2}, {"<Escape>", 2}};
    for (const auto& c : cases) {
      QStringList captions;
      WhenModalOpens([&captions, press = c.press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QCOMPARE(box->findChild<QLabel*>("qt_msgbox_label")->text(), QString("Cannot create file <a>\nSave?"));
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        if (press == "<Escape>") {
          QTest::keyClick(box, Qt::Key_Escape);
          return;
        }
        for (QAbstractButton* b : box->buttons())
          if (b->text() == press) b->click();
      });
      QCOMPARE(dialogs.Choose("Cannot create file <a>\rSave?", buttons, 2), c.index);
      // Sorted because the box may arrange buttons by platform and role; this compares the set of
      // captions.
      captions.sort();
      QCOMPARE(captions, (QStringList{"Cancel", "Discard changes", "Save As..."}));
    }
  }

  // A choice shows its buttons as named, in order; the safe one is the
  // default and the answer to Escape.
  void choiceNamesItsButtonsAndEscapeIsTheSafeOne() {
    QWidget parent;
    QtDialogs dialogs(&parent);
    const std::vector<std::string> buttons{"Keep read-only", "Open anyway"};
    struct Case { const char* press; int answer; };
    // A null press stands for Escape. It must give 0, the index passed last to Choose, although
    // that button is not the last one here.
    const Case cases[] = {{"Open anyway", 1}, {"Keep read-only", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
      QStringList names;
      WhenModalOpens([&names, press = c.press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        for (auto* b : box->buttons()) names << b->text();
        QVERIFY(box->defaultButton());
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Keep read-only"));
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>open</b> elsewhere\nrisk"));
        if (!press) {
          QTest::keyClick(box, Qt::Key_Escape);
          return;
        }
        for (auto* b : box->buttons())
          if (b->text() == QLatin1String(press)) b->click();
      });
      QCOMPARE(dialogs.Choose("<b>open</b> elsewhere\rrisk", buttons, 0), c.answer);
      names.sort();
      QCOMPARE(names, (QStringList{"Keep read-only", "Open anyway"}));
    }
  }

  // The font dialog confirmed as it opened gives the font it was given: a
  // family whose upright face is not named "Normal" (DejaVu Sans has Book,
  // Oblique, Bold, ...) must not come back oblique, or bold.
  void fontDialogConfirmedUnchangedChangesNothing() {
    QWidget parent;
    QtFontDialog fonts(&parent);
    QStringList families;
    for (const QString& f : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("Nimbus Sans")})
      if (QFontDatabase::hasFamily(f)) families << f;
    if (families.isEmpty()) QSKIP("none of the font families with named faces is installed");
    for (const QString& family : families) {
      for (const auto& [bold, italic] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        const FontSpec given{family.toStdString(), 11, 0x00112233, bold, italic};
        QString preselected;
        WhenModalOpens([&preselected](QWidget* modal) {
          auto* dlg = qobject_cast<QFontDialog*>(modal);
          QVERIFY(dlg);
          // Kept only for the failure message: the style the dialog had selected on opening.
          preselected = QFontDatabase::styleString(dlg->currentFont());
          dlg->accept();
        });
        const auto chosen = fonts.ChooseFont(given);
        QVERIFY(chosen.has_value());
        // The whole FontSpec must match, not just the two style flags. Each arg() fills the
        // lowest-numbered marker left, so the arguments follow the numbers: the name goes to %7
        // and the points to %8, though both stand earlier in the text.
        QVERIFY2(*chosen == given, qPrintable(QString("%1 bold %2 italic %3: came back %7 %8 pt bold %4 italic %5, as %6")
                                                  .arg(family).arg(bold).arg(italic).arg(chosen->bold)
                                                  .arg(chosen->italic).arg(preselected)
                                                  .arg(QString::fromStdString(chosen->name)).arg(chosen->points)));
      }
    }
  }
};

// Supplies a main with a QApplication, which the widgets need.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
