// The folder watch over inotify: a change written in place, a file
// replaced by a rename (as sync clients write) and a new name are each
// told, a burst once; nothing is told while a modal box is open; the
// notice is plain text.
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "QtFolderWatch.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

}  // namespace

class FolderWatchTest : public QObject {
  Q_OBJECT
 private slots:
  void TellsEachKindOfChangeOnceABurst() {
    QTemporaryDir dir;
    const QString note = dir.filePath("0-0.txt");
    Put(note, "note");
    QWidget window;
    auto* editor = new QPlainTextEdit(&window);
    QtFolderWatch watch(editor);
    int told = 0;
    watch.SetHandler([&told] { ++told; });
    auto rewatch = [&] { watch.Watch(dir.path().toStdString(), {note.toStdString()}); };
    rewatch();

    // Written in place, three times in a row: told once.
    for (int i = 0; i < 3; ++i) Put(note, "note " + QByteArray::number(i));
    QTRY_COMPARE(told, 1);
    QTest::qWait(600);
    QCOMPARE(told, 1);

    // Replaced by a rename, then written in place after it is watched again.
    rewatch();
    Put(dir.filePath(".tmp"), "theirs");
    QVERIFY(QFile::remove(note));
    QVERIFY(QFile::rename(dir.filePath(".tmp"), note));
    QTRY_COMPARE(told, 2);
    rewatch();
    Put(note, "theirs, edited");
    QTRY_COMPARE(told, 3);

    // A new name in the folder.
    Put(dir.filePath("tab1.tbs"), "x");
    QTRY_COMPARE(told, 4);
  }

  void WaitsWhileAModalBoxIsOpen() {
    QTemporaryDir dir;
    QWidget window;
    auto* editor = new QPlainTextEdit(&window);
    QtFolderWatch watch(editor);
    int told = 0, toldWhileOpen = -1;
    watch.SetHandler([&told] { ++told; });
    watch.Watch(dir.path().toStdString(), {});
    QDialog box(&window);
    QTimer::singleShot(0, [&] { Put(dir.filePath("0-1.txt"), "new"); });
    QTimer::singleShot(1500, [&] {
      toldWhileOpen = told;
      box.reject();
    });
    box.exec();
    QCOMPARE(toldWhileOpen, 0);
    QTRY_COMPARE(told, 1);
  }

  void TheNoticeIsPlainText() {
    QWidget window;
    auto* editor = new QPlainTextEdit(&window);
    window.resize(400, 300);
    editor->setGeometry(0, 0, 400, 300);
    QtFolderWatch watch(editor);
    watch.ShowNotice("Another program changed <b>0-0.txt</b>");
    QCOMPARE(watch.NoticeLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(watch.NoticeLabel()->text(), QString("Another program changed <b>0-0.txt</b>"));
    QVERIFY(!watch.NoticeLabel()->isHidden());
  }
};

QTEST_MAIN(FolderWatchTest)
#include "FolderWatchTest.moc"
