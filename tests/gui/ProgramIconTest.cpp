// The icon compiled into the program is the packaged picture, pixel for
// pixel, at each size: a slip in the build step (channel order, rows) would
// show the window with a wrong icon.
#include <QColorSpace>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "ProgramIcon.h"

using namespace kelp::gui;

class ProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void eachSizeIsThePackagedPicture() {
    const QIcon icon = ProgramIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(128, 128)}));
    for (const int size : {48, 128}) {
      const QImage packaged = QImage(QStringLiteral(KELPMARK_PACKAGING "/icons/%1.png").arg(size));
      QVERIFY(!packaged.isNull());
      // Both through a pixmap, as the window shows them: a pixmap keeps
      // premultiplied pixels, so half-transparent ones round alike.
      // The file's colour space tag is not carried: the window's icon has none.
      const QImage compiled = icon.pixmap(QSize(size, size)).toImage();
      QImage expected = QPixmap::fromImage(packaged).toImage();
      expected.setColorSpace(compiled.colorSpace());
      QCOMPARE(compiled, expected);
    }
  }
};

QTEST_MAIN(ProgramIconTest)
#include "ProgramIconTest.moc"
