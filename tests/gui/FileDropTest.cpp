// Files dropped on the real main window, offscreen: wherever they land (the
// editor, either strip), they are imported, not pasted as an address; a
// file's name is taken as its bytes, UTF-8 or not.
#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <QtTest>

#include "GuiFixture.h"

#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {

QUrl FileUrl(const QByteArray& pathBytes) { return QUrl::fromEncoded("file://" + pathBytes.toPercentEncoding("/")); }

// What a file manager's drag sends the widget under the pointer, through the
// application as the window system's events go. True when the drop was
// taken.
bool DropOn(QWidget* target, const QUrl& url) {
  QMimeData mime;
  mime.setUrls({url});
  const QPointF at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  bool Open() {
    f_.Write("categori", "cat\r\n");
    f_.Write("tab0.tbs", "one\r\n");
    f_.Write("0-0.txt", "top\r\n__________ second\r\nbelow\r\n");
    return f_.Open(QSize(640, 480));
  }

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void aFileDroppedAnywhereBecomesATab_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("editor") << "editor";
    QTest::newRow("lower strip") << "lower";
    QTest::newRow("upper strip") << "upper";
  }
  void aFileDroppedAnywhereBecomesATab() {
    QFETCH(QString, where);
    QVERIFY(Open());
    f_.Write("dropped.txt", "dropped text\n");
    MainWindow& w = *f_.window;
    QWidget* target = where == "editor" ? w.Editor().viewport()
                      : where == "lower" ? static_cast<QWidget*>(&w.LowerTabs())
                                         : static_cast<QWidget*>(&w.UpperTabs());
    QVERIFY(target->isVisible());
    QVERIFY(DropOn(target, FileUrl(QFile::encodeName(f_.Path("dropped.txt")))));
    QCOMPARE(f_.Read("tab0.tbs"), QByteArray("one\r\ndropped.txt\r\n"));
    QCOMPARE(w.Editor().toPlainText(), QString("dropped text\n"));
    QVERIFY(f_.dialogs.errors.isEmpty());
    // The note it was dropped on kept its text.
    QCOMPARE(f_.Read("0-0.txt"), QByteArray("top\r\n__________ second\r\nbelow\r\n"));
  }

  void aNameThatIsNotUtf8IsOpenedByItsBytes() {
    QVERIFY(Open());
    const QByteArray name = "caf\xe9 \xff.txt";
    const QByteArray path = QFile::encodeName(f_.dir->path()) + "/" + name;
    // Written by its bytes: the decoded name would be another.
    FILE* out = std::fopen(path.constData(), "wb");
    QVERIFY(out);
    std::fputs("latin\n", out);
    std::fclose(out);
    QVERIFY(DropOn(f_.window->Editor().viewport(), FileUrl(path)));
    QVERIFY2(f_.dialogs.errors.isEmpty(), qPrintable(f_.dialogs.errors.join("\n")));
    QCOMPARE(f_.Read("tab0.tbs"), "one\r\n" + name + "\r\n");
    QCOMPARE(f_.window->Editor().toPlainText(), QString("latin\n"));
    // Qt could not remove it with the folder: it cannot name it.
    std::remove(path.constData());
  }

  void textMovedWithinTheNoteStaysTheEditors() {
    QVERIFY(Open());
    QMimeData mime;
    mime.setText("moved");
    QWidget* viewport = f_.window->Editor().viewport();
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(f_.window->Editor().toPlainText().contains("moved"));
    QCOMPARE(f_.Read("tab0.tbs"), QByteArray("one\r\n"));
  }
};

QTEST_MAIN(FileDropTest)
#include "FileDropTest.moc"
