// Tool bar pictures kept between starts: kept pictures come back exactly,
// anything damaged or made for something else is not used, and a start
// shows what was kept and then the theme's own.
#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "ButtonPictures.h"
#include "CommandWidgets.h"
#include "base/CommandTable.h"

using namespace kelp::gui;

namespace {

QImage Filled(int w, int h, QColor colour, qreal ratio = 1) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  image.setPixel(0, 0, qRgba(1, 2, 3, 255));  // a pixel out of place shows a row read wrong
  image.setDevicePixelRatio(ratio);
  return image;
}

QImage PictureOf(const QAction* act, QSize size) {
  return act->icon().pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class ButtonPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void keptPicturesComeBackExactly() {
    const ButtonPictureSet set{{"Save", Filled(24, 24, Qt::red)},
                               {"left3", Filled(48, 40, QColor(0, 128, 0, 128), 2)},
                               {"CutButton", QImage()}};
    const auto back = DecodeButtonPictures(EncodeButtonPictures("key", set), "key");
    QVERIFY(back.has_value());
    QCOMPARE(back->size(), 3);
    QCOMPARE(back->value("Save"), set.value("Save"));
    QCOMPARE(back->value("left3"), set.value("left3"));
    QCOMPARE(back->value("left3").devicePixelRatio(), 2.0);
    QVERIFY(back->contains("CutButton"));
    QVERIFY(back->value("CutButton").isNull());
  }

  void damagedOrForeignBytesAreNotUsed() {
    const QByteArray good = EncodeButtonPictures("key", {{"Save", Filled(3, 2, Qt::blue)}, {"exit4", QImage()}});
    QVERIFY(DecodeButtonPictures(good, "key"));
    QVERIFY(!DecodeButtonPictures(good, "other key"));
    QVERIFY(!DecodeButtonPictures(good + 'x', "key"));
    for (qsizetype n = 0; n < good.size(); ++n)
      QVERIFY2(!DecodeButtonPictures(good.left(n), "key"), qPrintable(QString("cut at %1").arg(n)));
    // A picture that claims to be larger than any button's.
    QByteArray huge = EncodeButtonPictures("key", {{"Save", Filled(1, 1, Qt::blue)}});
    const qsizetype width = huge.size() - 4 - 4 - 4 - 4;  // width, height, ratio, one pixel
    huge[width + 2] = 1;
    QVERIFY(!DecodeButtonPictures(huge, "key"));
  }

  void theCacheMakesItsFolderAndFailsQuietly() {
    QTemporaryDir dir;
    const std::string folder = (dir.path() + "/missing/kelpmark").toStdString();
    ButtonPictureCache cache(folder);
    QVERIFY(!cache.Load("key"));
    cache.Save("key", {{"Save", Filled(2, 2, Qt::red)}});
    const auto back = cache.Load("key");
    QVERIFY(back.has_value());
    QCOMPARE(back->value("Save"), Filled(2, 2, Qt::red));
    QVERIFY(!cache.Load("another key"));
    // A file far larger than any tool bar's is not read, even when whole.
    ButtonPictureSet many;
    for (int i = 0; i < 40; ++i) many.insert(QString::number(i), Filled(256, 256, Qt::green));
    cache.Save("key", many);
    QVERIFY(!cache.Load("key"));
    for (int i = 0; i < 10; ++i) many.remove(QString::number(i));
    cache.Save("key", many);  // 30 of them: 7.9 MB
    QVERIFY(cache.Load("key"));

    // A file where the folder should be: nothing kept, nothing thrown.
    QFile blocker(dir.path() + "/blocked");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ButtonPictureCache blocked((dir.path() + "/blocked").toStdString());
    blocked.Save("key", {{"Save", Filled(2, 2, Qt::red)}});
    QVERIFY(!blocked.Load("key"));
    ButtonPictureCache none{std::string()};
    none.Save("key", {{"Save", Filled(2, 2, Qt::red)}});
    QVERIFY(!none.Load("key"));
  }

  // Every tool button shows a picture of its own, not its text: each picture
  // differs from every other button's (twins of one command aside).
  void everyToolButtonHasAPictureOfItsOwn() {
    // Where a desktop's platform looks (the offscreen one does not).
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QMainWindow window;
    auto* widgets = new CommandWidgets(&window, new QComboBox(&window), nullptr);
    if (QIcon::themeName() != QLatin1String("Adwaita")) QSKIP("the Adwaita icon theme is not installed");
    QHash<QString, QString> seen;  // picture bytes -> button
    for (const kelp::CommandEntry& e : kelp::CommandTable()) {
      if (e.kind != kelp::EntryKind::Button) continue;
      const QString name = QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
      QAction* act = widgets->Action(name);
      QVERIFY2(act, qPrintable(name));
      QToolBar* bar = widgets->Bar(QString::fromLatin1(e.parent.data(), qsizetype(e.parent.size())));
      QVERIFY2(bar, qPrintable(name));
      QVERIFY2(!act->icon().isNull(), qPrintable(name + " has no picture"));
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(act));
      QVERIFY2(button && button->toolButtonStyle() != Qt::ToolButtonTextOnly, qPrintable(name + " shows its text"));
      const QImage picture = PictureOf(act, bar->iconSize());
      QVERIFY2(!picture.isNull(), qPrintable(name));
      int ink = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ink += qAlpha(picture.pixel(x, y)) > 0;
      QVERIFY2(ink > 0, qPrintable(name + " draws nothing"));
      const QString key = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                                                         picture.sizeInBytes()).toBase64());
      QVERIFY2(!seen.contains(key), qPrintable(name + " looks like " + seen.value(key)));
      seen.insert(key, name);
    }
  }

  void aStartShowsTheKeptPicturesThenTheThemes() {
    QTemporaryDir dir;
    ButtonPictureCache cache(dir.path().toStdString());
    QMainWindow window;
    auto* box = new QComboBox(&window);
    auto* first = new CommandWidgets(&window, box, &cache);
    QAction* save = first->Action("Save");
    QVERIFY(save);
    QVERIFY(first->Bar("ToolBar"));
    const QSize size = first->Bar("ToolBar")->iconSize();
    const QImage theme = PictureOf(save, size);
    first->RefreshButtonPictures();  // no kept pictures yet: the theme's are kept
    auto kept = cache.Load(ButtonPictureKey(&window));
    QVERIFY(kept.has_value());
    QCOMPARE(kept->value("Save"), theme);

    // Pictures kept by an earlier start that drew another one.
    ButtonPictureSet older = *kept;
    older["Save"] = Filled(size.width(), size.height(), Qt::red);
    cache.Save(ButtonPictureKey(&window), older);
    QMainWindow second;
    auto* next = new CommandWidgets(&second, new QComboBox(&second), &cache);
    QCOMPARE(PictureOf(next->Action("Save"), size), older.value("Save"));
    next->RefreshButtonPictures();
    QCOMPARE(PictureOf(next->Action("Save"), size), theme);
    kept = cache.Load(ButtonPictureKey(&second));
    QVERIFY(kept.has_value());
    QCOMPARE(kept->value("Save"), theme);

    // Kept for another theme or style: not shown.
    cache.Save("another key", older);
    QMainWindow third;
    auto* other = new CommandWidgets(&third, new QComboBox(&third), &cache);
    QCOMPARE(PictureOf(other->Action("Save"), size), theme);
  }
};

QTEST_MAIN(ButtonPicturesTest)
#include "ButtonPicturesTest.moc"
