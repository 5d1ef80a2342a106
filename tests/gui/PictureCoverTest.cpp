// A picture over the note on the real main window, offscreen: the editor
// beneath keeps the keyboard, but what is typed meanwhile does not reach the
// note; once the picture goes, typing does.
#include <QImage>
#include <QtTest>

#include "GuiFixture.h"

#include "MainWindow.h"
#include "NoteEditor.h"
#include "TabStrip.h"
#include "image/ImageView.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class PictureCoverTest : public QObject {
  Q_OBJECT

  WindowFixture f_;

  void ClickLowerTab(int i) {
    TabStrip& strip = f_.window->LowerTabs();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(i).center());
  }

 private slots:
  void init() { f_.Reset(); }
  void cleanup() { f_.TearDown(); }

  void typingUnderAPictureLeavesTheNoteAlone() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(f_.Path("pic.bmp"), "BMP"));
    const QByteArray note = "top\r\n__________\r\npic\r\n#IMAGE=" + QFile::encodeName(f_.Path("pic.bmp")) + "\r\n";
    f_.Write("categori", "cat\r\n");
    f_.Write("tab0.tbs", "one\r\ntwo\r\n");
    f_.Write("0-0.txt", note);
    QVERIFY(f_.Open(QSize(640, 480)));
    NoteEditor& editor = f_.window->Editor();
    editor.setFocus();
    ClickLowerTab(1);
    QVERIFY(f_.window->Images().isVisible());
    QVERIFY(editor.hasFocus());
    QTest::keyClicks(&editor, "ZZp0");
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.toPlainText().toUtf8(), QByteArray(note).replace("\r\n", "\n"));
    // The picture gone, the editor takes typing as before.
    ClickLowerTab(0);
    QVERIFY(!f_.window->Images().isVisible());
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor, "Ok ");
    QTest::mouseClick(&f_.window->UpperTabs(), Qt::LeftButton, {}, f_.window->UpperTabs().tabRect(1).center());
    QCOMPARE(f_.Read("0-0.txt"), "Ok " + note);
  }
};

QTEST_MAIN(PictureCoverTest)
#include "PictureCoverTest.moc"
