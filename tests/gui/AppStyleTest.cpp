// The application's style draws what the style under it draws: the late
// overflow pictures are that style's own.
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>
#include <memory>

#include "AppStyle.h"

using namespace kelp::gui;

class AppStyleTest : public QObject {
  Q_OBJECT

 private slots:
  void lateOverflowPicturesAreTheStylesOwn() {
    AppStyle style(QStringLiteral("Fusion"));
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    for (auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                       QStyle::SP_TrashIcon}) {
      const QIcon late = style.standardIcon(which);
      const QIcon own = plain->standardIcon(which);
      QVERIFY(!late.isNull());
      QCOMPARE(late.availableSizes(), own.availableSizes());
      QCOMPARE(late.pixmap(QSize(16, 16)).toImage(), own.pixmap(QSize(16, 16)).toImage());
      // Drawn through a painter as a button draws it.
      QImage a(20, 20, QImage::Format_ARGB32_Premultiplied), b = a;
      a.fill(Qt::white);
      b.fill(Qt::white);
      {
        QPainter pa(&a), pb(&b);
        late.paint(&pa, QRect(2, 2, 16, 16));
        own.paint(&pb, QRect(2, 2, 16, 16));
      }
      QCOMPARE(a, b);
    }
    // Once the style is gone a late picture still draws, from the application's style.
    QIcon orphan;
    {
      AppStyle gone(QStringLiteral("Fusion"));
      orphan = gone.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    }
    QCOMPARE(orphan.pixmap(QSize(16, 16)).toImage(),
             QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(QSize(16, 16)).toImage());
  }
};

QTEST_MAIN(AppStyleTest)
#include "AppStyleTest.moc"
