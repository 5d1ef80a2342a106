// File > Earlier Versions on the real main window: the list, its preview and
// a restore that the editor's own undo takes back.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "GuiFixture.h"
#include "MainWindow.h"
#include "NoteEditor.h"
#include "QtVersionsDialog.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class EarlierVersionsTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  void Type(const QString& text) {
    f_.window->Editor().setFocus();
    f_.window->Editor().selectAll();
    QTest::keyClicks(&f_.window->Editor(), text);
  }

 private slots:
  void init() {
    f_.Reset();
    f_.Write("0-0.txt", "as it was");
  }
  void cleanup() { f_.TearDown(); }

  void theListPreviewsEachVersionAndRestoreIsOneUndoStep() {
    QVERIFY(f_.Open());
    Type("first");
    QVERIFY(f_.Trigger("Save1"));
    Type("second");
    QVERIFY(f_.Trigger("Save1"));

    QStringList rows, previews;
    bool restoreEnabled = false;
    WhenModalOpens([&](QWidget* modal) {
      auto* dlg = qobject_cast<QtVersionsDialog*>(modal);
      QVERIFY(dlg);
      QTreeWidget* list = dlg->List();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        list->setCurrentItem(list->topLevelItem(i));
        rows << list->topLevelItem(i)->text(1);
        previews << dlg->Preview()->toPlainText();
      }
      QVERIFY(dlg->Preview()->isReadOnly());
      restoreEnabled = dlg->RestoreButton()->isEnabled();
      // The oldest: the file as it stood before this program wrote it.
      list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
      QTest::mouseClick(dlg->RestoreButton(), Qt::LeftButton);
    });
    QVERIFY(f_.Trigger("EarlierVersions1"));
    QCOMPARE(previews, (QStringList{"second", "first", "as it was"}));
    QCOMPARE(rows, (QStringList{"6 bytes", "5 bytes", "9 bytes"}));
    QVERIFY(restoreEnabled);
    QCOMPARE(f_.window->Editor().toPlainText(), QString("as it was"));

    // One undo step back to what was there, and another restore saved like typing.
    f_.window->Editor().undo();
    QCOMPARE(f_.window->Editor().toPlainText(), QString("second"));
    f_.window->Editor().redo();
    QVERIFY(f_.Trigger("Save1"));
    QCOMPARE(f_.Read("0-0.txt"), QByteArray("as it was"));
  }
};

QTEST_MAIN(EarlierVersionsTest)
#include "EarlierVersionsTest.moc"
