// Save while typing in the real window: the editor's snapshot made into
// bytes on the worker thread, the entry's check mark, the notice line.
#include <sys/stat.h>

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include "GuiFixture.h"
#include "NoteEditor.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class TypingSaveTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void typedTextReachesTheFileWithoutASave() {
    // Bytes that are not UTF-8, a non-breaking space and line breaks come
    // back from the thread's conversion as the editor's own save gives them.
    f_.Write("0-0.txt", "caf\xe9\r\nnon\xc2\xa0" "breaking\r\n");
    QVERIFY(f_.Open());
    QAction* entry = f_.window->CommandBar().Action("SaveWhileTyping1");
    QVERIFY(entry && entry->isCheckable() && entry->isChecked());
    f_.window->Editor().setFocus();
    f_.window->Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&f_.window->Editor(), "typed");
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Return);
    QTest::keyClicks(&f_.window->Editor(), "on");
    QTRY_COMPARE_WITH_TIMEOUT(f_.Read("0-0.txt"), QByteArray("caf\xe9\r\nnon\xc2\xa0" "breaking\r\ntyped\r\non"), 10000);
    QCOMPARE(QByteArray::fromStdString(f_.window->Editor().Text()), f_.Read("0-0.txt"));
    QVERIFY(f_.dialogs.errors.isEmpty());
  }

  void aFailedWriteIsShownOnTheNoticeLineNotInABox() {
    f_.Write("0-0.txt", "kept");
    // Nobody may write it: refused even to root.
    ::chmod(f_.Path("0-0.txt").toLocal8Bit().constData(), 0444);
    QVERIFY(f_.Open());
    f_.window->Editor().setFocus();
    f_.window->Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&f_.window->Editor(), " more");
    auto* notice = f_.window->findChild<QLabel*>("notice");
    QTRY_VERIFY_WITH_TIMEOUT((notice = f_.window->findChild<QLabel*>("notice")) && notice->isVisible(), 10000);
    QVERIFY(notice->text().contains("Cannot create file " + f_.Path("0-0.txt")));
    QCOMPARE(notice->textFormat(), Qt::PlainText);
    QVERIFY(f_.dialogs.errors.isEmpty());
    QCOMPARE(f_.Read("0-0.txt"), QByteArray("kept"));
    // Writable again: the next write takes it away.
    ::chmod(f_.Path("0-0.txt").toLocal8Bit().constData(), 0644);
    QTest::keyClicks(&f_.window->Editor(), "!");
    QTRY_COMPARE_WITH_TIMEOUT(f_.Read("0-0.txt"), QByteArray("kept more!"), 10000);
    QTRY_VERIFY(!f_.window->statusBar()->isVisible());
  }
};

QTEST_MAIN(TypingSaveTest)
#include "TypingSaveTest.moc"
