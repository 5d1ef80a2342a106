// The chooser and the list editor forward their buttons to the core and
// close only when it agrees; the list editor cannot be left but by Close
// (Escape presses it, as Escape leaves every other dialog).
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "TabDialogs.h"
#include "base/FreedesktopTrash.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

// Runs `steps` one after another inside the dialog's modal loop.
void InLoop(std::vector<std::function<void()>> steps) {
  // The timers fire after InLoop has returned, so the steps are kept on the heap and not in its
  // parameter.
  auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
  auto next = std::make_shared<std::function<void(size_t)>>();
  *next = [shared, next](size_t i) {
    if (i >= shared->size()) return;
    (*shared)[i]();
    // The next step is queued only when this one has returned, so each sees the dialog after the
    // loop has turned. A failed QVERIFY leaves just its own step; the later ones still run.
    QTimer::singleShot(0, [next, i] { (*next)(i + 1); });
  };
  // Nothing runs until an event loop does, so call InLoop before ShowModal, which blocks until the
  // dialog closes.
  QTimer::singleShot(0, [next] { (*next)(0); });
}

// Looks a button up by object name, which need not be its caption: "EditTabName" shows "Rename".
QPushButton* Button(QWidget* dlg, const char* name) { return dlg->findChild<QPushButton*>(name); }

// Logs the selection at each OK and agrees to close only if there is one. Set view before
// ShowModal, since the handler reads the selection through it.
struct Chooser : CategoryChooserController {
  QtTabDialogs* view = nullptr;
  std::vector<std::optional<int>> seen;
  bool OnOkPressed() override {
    seen.push_back(view->SelectedIndex());
    return seen.back().has_value();
  }
};

struct Editor : ListEditorController {
  QtTabDialogs* view = nullptr;
  QStringList clicks;
  int refusals = 1;  // Close fails this many times first
  void OnAddPressed() override {
    clicks << "add";
    // Replaces the whole list while the dialog is open and selects index 2, the new item.
    view->SetItems({"a", "b", "new"}, 2);
  }
  // Logs -1 when no item is selected, so a press without a selection still shows in the log.
  void OnRenamePressed() override { clicks << "rename:" + QString::number(view->SelectedIndex().value_or(-1)); }
  void OnDeletePressed() override { clicks << "delete:" + QString::number(view->SelectedIndex().value_or(-1)); }
  bool OnClosePressed() override {
    clicks << "close";
    // Starting from 1, the first press compares 1 and refuses, and the second compares 0 and
    // agrees.
    return refusals-- <= 0;
  }
};

}  // namespace

class TabDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void chooserAsksTheCoreOnOkAndCancelJustCloses() {
    QWidget parent;
    QtTabDialogs dialogs(&parent);
    Chooser core;
    core.view = &dialogs;
    // Fetched before the dialog is shown so that the steps can use it; the same dialog serves both
    // ShowModal calls below.
    CategoryChooserDialog* dlg = dialogs.Chooser();
    InLoop({
        [&] {
          QVERIFY(dlg->isVisible());
          QCOMPARE(dlg->windowTitle(), QString("Move to Category"));
          QCOMPARE(dlg->list()->count(), 2);
          // The name appears exactly as passed in, with the percent sequence left undecoded.
          QCOMPARE(dlg->list()->item(1)->text(), QString("B%40"));
          QVERIFY(dlg->list()->selectedItems().isEmpty());
          QTest::mouseClick(Button(dlg, "OK"), Qt::LeftButton);  // nothing selected: stays open
        },
        [&] {
          QVERIFY(dlg->isVisible());
          dlg->list()->setCurrentRow(1);
          QTest::mouseClick(Button(dlg, "OK"), Qt::LeftButton);
        },
    });
    dialogs.ShowModal("Move to Category", {"A", "B%40"}, core);
    QVERIFY(!dlg->isVisible());
    // The first OK had no selection and was refused, the second had row 1 and closed the dialog.
    QCOMPARE(core.seen, (std::vector<std::optional<int>>{std::nullopt, 1}));

    // Opened again: nothing selected; Cancel closes without asking the core.
    InLoop({[&] {
      QVERIFY(dlg->list()->selectedItems().isEmpty());
      QTest::mouseClick(Button(dlg, "Cancel"), Qt::LeftButton);
    }});
    dialogs.ShowModal("Move to Category", {"A"}, core);
    // Still the two entries from before, so Cancel never reached OnOkPressed.
    QCOMPARE(core.seen.size(), size_t(2));
    QCOMPARE(dialogs.SelectedIndex(), std::nullopt);
  }

  void listEditorHasNoWayOutButClose() {
    QWidget parent;
    QtTabDialogs dialogs(&parent);
    Editor core;
    core.view = &dialogs;
    core.refusals = 2;
    ListEditorDialog* dlg = dialogs.ListEditor();
    const ListEditorCaptions captions{"Categories", "Add", "Delete", "Rename", "Close"};
    // A dialog left open when the steps are done fails the test rather than hang it.
    bool leftOpen = false;
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, dlg, [&] {
      leftOpen = true;
      core.refusals = 0;
      QTest::mouseClick(Button(dlg, "CloseChanges"), Qt::LeftButton);
    });
    stuck.start(5000);
    InLoop({
        [&] {
          QVERIFY(dlg->isVisible());
          QVERIFY(!(dlg->windowFlags() & Qt::WindowCloseButtonHint));
          QCOMPARE(dlg->windowTitle(), QString("Categories"));
          QCOMPARE(Button(dlg, "AddTabName")->text(), QString("Add"));
          QCOMPARE(Button(dlg, "DeleteTabName")->text(), QString("Delete"));
          QCOMPARE(Button(dlg, "EditTabName")->text(), QString("Rename"));
          QCOMPARE(Button(dlg, "CloseChanges")->text(), QString("Close"));
          QCOMPARE(dlg->findChildren<QPushButton*>().size(), 4);
          QVERIFY(dlg->list()->selectedItems().isEmpty());
          QTest::keyClick(dlg, Qt::Key_Escape);  // Close, refused: stays open
          dlg->close();  // no close box: the window's own closing is not a way out
        },
        [&] {
          QVERIFY(dlg->isVisible());
          QTest::mouseClick(Button(dlg, "EditTabName"), Qt::LeftButton);
          QTest::mouseClick(Button(dlg, "AddTabName"), Qt::LeftButton);
        },
        [&] {
          QCOMPARE(dlg->list()->count(), 3);
          QCOMPARE(dlg->list()->currentItem()->text(), QString("new"));
          dlg->list()->setCurrentRow(0);
          QTest::mouseClick(Button(dlg, "DeleteTabName"), Qt::LeftButton);
          QTest::mouseClick(Button(dlg, "CloseChanges"), Qt::LeftButton);  // refused: stays open
        },
        [&] {
          QVERIFY(dlg->isVisible());
          QTest::mouseClick(Button(dlg, "CloseChanges"), Qt::LeftButton);
        },
    });
    dialogs.ShowModal(captions, {"a", "b"}, core);
    QVERIFY(!leftOpen);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(core.clicks, (QStringList{"close", "rename:-1", "add", "delete:0", "close", "close"}));

    // Escape leaves it as Close does, committing.
    core.clicks.clear();
    InLoop({[&] { QTest::keyClick(dlg, Qt::Key_Escape); }});
    stuck.start(5000);
    dialogs.ShowModal(captions, {"a", "b"}, core);
    QVERIFY(!leftOpen);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(core.clicks, QStringList{"close"});
  }

  void theDesktopTrashOfThisProcessTakesAFileOrSaysItCannot() {
    // A trash of its own, so the test never fills the user's.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath("data"));
    // Set before ForThisProcess is called, so the trash it returns lies under this directory.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QFile f(home.filePath("0-1.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("text");
    // Closing writes the buffered text to disk before the file is moved and read back.
    f.close();
    FreedesktopTrash trash = FreedesktopTrash::ForThisProcess();
    // The result is true on failure: it must be false here, and true for the missing file at the
    // end.
    QVERIFY(!trash.MoveToTrash(home.filePath("0-1.txt").toStdString(), {}));
    QVERIFY(!QFile::exists(home.filePath("0-1.txt")));
    QFile trashed(home.filePath("data/Trash/files/0-1.txt"));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("text"));
    QVERIFY(trash.MoveToTrash(home.filePath("missing.txt").toStdString(), {}));
  }
};

QTEST_MAIN(TabDialogsTest)
#include "TabDialogsTest.moc"
