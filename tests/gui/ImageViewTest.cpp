// The image surface widget, offscreen: loading keeps or replaces the held
// picture, painting puts it where the core says over the back colour, a drag
// step repaints only the picture, and mouse events are reported in
// paint-area coordinates. A drag is driven the way the image-note module
// will drive it: the widget's events into PicturePan, its answers back into
// DrawPicture.
#include <QBackingStore>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <functional>

#include "image/ImageView.h"
#include "image/PictureCache.h"
#include "image/PictureLoader.h"
#include "views/PictureGeometry.h"

Q_DECLARE_METATYPE(kelp::MouseButton)

using namespace kelp;
using namespace kelp::gui;

namespace {

// Every pixel says where it is: red grows to the right, green downwards.
QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 77));
  return img;
}

// Records the regions of the paint events a widget receives.
struct PaintLog : QObject {
  QRegion painted;
  int events = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      painted += static_cast<QPaintEvent*>(e)->region();
      ++events;
    }
    return false;
  }
};

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);

void Put16(QByteArray& b, int v) { b.append(char(v & 0xff)).append(char(v >> 8 & 0xff)); }

// A metafile of vertical yellow lines every 50 units on a 1000 x 200
// picture, transparent in between.
QByteArray Lines() {
  QByteArray b;
  for (int v : {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 200, 96, 0, 0}) Put16(b, v);
  quint16 sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= quint16(uchar(b[2 * i]) | uchar(b[2 * i + 1]) << 8);
  Put16(b, sum);
  for (int v : {1, 9, 0x0300, 0, 0, 1, 0, 0, 0}) Put16(b, v);
  auto record = [&b](int function, std::initializer_list<int> words) {
    Put16(b, 3 + int(words.size())), Put16(b, 0), Put16(b, function);
    for (int w : words) Put16(b, w);
  };
  record(0x02FA, {0, 3, 0, 0xFFFF, 0x0000});  // pen: solid, 3 wide, yellow
  record(0x012D, {0});
  for (int x = 0; x < 1000; x += 50) record(0x0214, {0, x}), record(0x0213, {200, x});
  record(0, {});
  return b;
}

}  // namespace

class ImageViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<ImageView> view_;
  PicturePan pan_;

  std::string Save(const QString& name, const QImage& img) {
    const QString path = dir_.filePath(name);
    if (!img.save(path, "BMP")) return {};
    return QFile::encodeName(path).toStdString();
  }
  // The paint area as the window's backing store holds it: what is on the
  // screen, unlike grab(), which paints everything afresh.
  QImage Screen() {
    auto* store = dynamic_cast<QImage*>(view_->backingStore()->paintDevice());
    if (!store) return {};
    return store->copy(view_->PaintArea()).convertToFormat(QImage::Format_RGB32);
  }
  // The paint area painted afresh.
  QImage Area() { return view_->grab(view_->PaintArea()).toImage().convertToFormat(QImage::Format_RGB32); }

  // ShowPicture as the module runs it: load, show, CenterPicture,
  // PaintPicture.
  void ShowPicture(const QImage& img) {
    const PictureLoad load = view_->LoadPicture(Save("shown.bmp", img), PictureKind::Bitmap);
    QCOMPARE(load.outcome, PictureLoad::Outcome::Loaded);
    view_->Show();
    pan_.Center(view_->Size(), load.size);
    if (PictureLeavesGap(pan_.Placement())) view_->FillBackground();
    view_->DrawPicture(pan_.Origin());
    pan_.Painted();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void Connect() {
    connect(view_.get(), &ImageView::pressed, this, [this](MouseButton b, int x, int y) { pan_.Press(b, x, y); });
    connect(view_.get(), &ImageView::moved, this, [this](int x, int y) {
      if (auto at = pan_.Move(x, y)) view_->DrawPicture(*at);
    });
    connect(view_.get(), &ImageView::released, this, [this](MouseButton) { pan_.Release(); });
  }

 private slots:
  void init() {
    view_ = std::make_unique<ImageView>();
    // A paint area of 400 x 300 inside the 2-pixel frame.
    view_->resize(404, 304);
    view_->SetBackColor(0x00FF0000);  // 0x00BBGGRR: blue
    pan_ = PicturePan();
  }
  void cleanup() { view_.reset(); }

  void startsHiddenAndHidingDropsThePicture() {
    QVERIFY(!view_->IsShown());
    QCOMPARE(view_->Size(), (PixelSize{400, 300}));
    QCOMPARE(view_->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(view_->BackColor(), QColor(kBlue));
    ShowPicture(Gradient(100, 50));
    QVERIFY(view_->IsShown());
    view_->Hide();
    QVERIFY(!view_->IsShown());
    QVERIFY(view_->Picture().isNull());
  }

  void aFailedOrMissingLoadKeepsThePicture() {
    ShowPicture(Gradient(100, 50));
    const QString broken = dir_.filePath("broken.bmp");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BM not really a bitmap");
    f.close();
    struct Case {
      const char* what;
      std::string path;
      PictureLoad::Outcome outcome;
    };
    const Case cases[] = {
        {"undecodable", QFile::encodeName(broken).toStdString(), PictureLoad::Outcome::Failed},
        {"missing", QFile::encodeName(dir_.filePath("none.bmp")).toStdString(), PictureLoad::Outcome::NotFound},
    };
    for (const auto& c : cases) {
      const PictureLoad load = view_->LoadPicture(c.path, PictureKind::Bitmap);
      QVERIFY2(load.outcome == c.outcome, c.what);
      QVERIFY2((c.outcome == PictureLoad::Outcome::Failed) == !load.error.empty(), c.what);
      QVERIFY2(view_->IsShown() && view_->Picture().size() == QSize(100, 50), c.what);
    }
  }

  void aSmallPictureIsCentredOnTheBackColour() {
    const QImage picture = Gradient(100, 50);
    ShowPicture(picture);
    const QImage shown = Area();
    QCOMPARE(shown.size(), QSize(400, 300));
    // At (150, 125), the example's origin.
    QCOMPARE(shown.copy(150, 125, 100, 50), picture);
    for (QPoint p : {QPoint(0, 0), QPoint(149, 125), QPoint(250, 125), QPoint(150, 124), QPoint(150, 175), QPoint(399, 299)})
      QCOMPARE(shown.pixel(p), kBlue);
  }

  void aDragStepRepaintsOnlyThePicture() {
    ShowPicture(Gradient(1000, 200));
    PaintLog log;
    view_->installEventFilter(&log);
    view_->DrawPicture({-300, 50});
    QTRY_VERIFY(log.events > 0);
    // The picture's band of the paint area: no fill above or below it.
    const QRect band(view_->PaintArea().left(), view_->PaintArea().top() + 50, 400, 200);
    QCOMPARE(log.painted, QRegion(band));
    view_->removeEventFilter(&log);
  }

  void draggingPansAWidePictureWithinItsRange() {
    const QImage picture = Gradient(1000, 200);
    Connect();
    ShowPicture(picture);
    const QPoint offset = view_->PaintArea().topLeft();
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, offset + QPoint(500, 100));
    QTest::mouseMove(view_.get(), offset + QPoint(-300, 100));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, offset + QPoint(-300, 100));
    // 800 to the left stops at -600: the picture's right edge at the
    // surface's; the height stays centred.
    QCOMPARE(pan_.Origin(), (PixelPoint{-600, 50}));
    const QImage shown = Area();
    QCOMPARE(shown.copy(0, 50, 400, 200), picture.copy(600, 0, 400, 200));
    QCOMPARE(shown.pixel(200, 49), kBlue);
    QCOMPARE(shown.pixel(200, 250), kBlue);
  }

  void mouseEventsAreReportedInPaintAreaCoordinates() {
    ShowPicture(Gradient(100, 50));
    QSignalSpy pressed(view_.get(), &ImageView::pressed);
    QSignalSpy moved(view_.get(), &ImageView::moved);
    QSignalSpy released(view_.get(), &ImageView::released);
    const QPoint offset = view_->PaintArea().topLeft();
    QTest::mousePress(view_.get(), Qt::RightButton, {}, offset + QPoint(10, 20));
    QTest::mouseRelease(view_.get(), Qt::RightButton, {}, offset + QPoint(10, 20));
    QTest::mousePress(view_.get(), Qt::LeftButton, {}, offset + QPoint(30, 40));
    QTest::mouseMove(view_.get(), offset + QPoint(35, 47));
    QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, offset + QPoint(35, 47));
    QCOMPARE(pressed.size(), 2);
    QCOMPARE(pressed[0], (QVariantList{QVariant::fromValue(MouseButton::Right), 10, 20}));
    QCOMPARE(pressed[1], (QVariantList{QVariant::fromValue(MouseButton::Left), 30, 40}));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved[0], (QVariantList{35, 47}));
    QCOMPARE(released.size(), 2);
    QCOMPARE(released[1][0].value<MouseButton>(), MouseButton::Left);
  }

  void aTransparentPictureIsClearedUnderADragStep() {
    // A metafile's picture is transparent where nothing is drawn: moving it
    // without clearing its old place would leave a trail.
    const QString path = dir_.filePath("lines.wmf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Lines());
    f.close();
    const PictureLoad load = view_->LoadPicture(QFile::encodeName(path).toStdString(), PictureKind::Metafile);
    QCOMPARE(load.outcome, PictureLoad::Outcome::Loaded);
    QVERIFY(view_->Picture().hasAlphaChannel());
    view_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->FillBackground();
    view_->DrawPicture({0, 50});
    QTRY_COMPARE(Screen().pixel(50, 100), kYellow);
    view_->DrawPicture({-20, 50});
    QTRY_COMPARE(Screen().pixel(30, 100), kYellow);
    QCOMPARE(Screen().pixel(50, 100), kBlue);
  }

  void anOpaquePictureIsDrawnOverWhatIsThere() {
    // The drag step of an opaque picture leaves the strips above and below
    // it as they are on screen, and draws the picture at its new place.
    const QImage picture = Gradient(1000, 200);
    ShowPicture(picture);
    QTRY_COMPARE(Screen().copy(0, 50, 400, 200), picture.copy(0, 0, 400, 200));
    view_->DrawPicture({-300, 50});
    QTRY_COMPARE(Screen().copy(0, 50, 400, 200), picture.copy(300, 0, 400, 200));
    QCOMPARE(Screen().pixel(200, 10), kBlue);
  }
  void aPictureShownAgainIsNotDecodedAgain() {
    // Each case shows the file, hides the surface (the subtab left), then
    // changes the file as given and shows it again.
    struct Case {
      const char* what;
      std::function<void(const QString&)> change;
      bool sameDecode;
    };
    const Case cases[] = {
        {"unchanged", [](const QString&) {}, true},
        {"written over", [this](const QString& path) { QVERIFY(Gradient(100, 40).save(path, "BMP")); }, false},
        {"replaced by a rename",
         [this](const QString& path) {
           QVERIFY(Gradient(60, 50).save(dir_.filePath("new.bmp"), "BMP"));
           QVERIFY(std::rename(QFile::encodeName(dir_.filePath("new.bmp")).constData(), QFile::encodeName(path).constData()) == 0);
         },
         false},
    };
    for (const auto& c : cases) {
      PictureCache cache(1 << 20);
      ImageView view(nullptr, &cache);
      const std::string path = Save("again.bmp", Gradient(100, 50));
      QCOMPARE(view.LoadPicture(path, PictureKind::Bitmap).outcome, PictureLoad::Outcome::Loaded);
      // Held here, so that a new decode cannot land at the same address.
      const QImage first = view.Picture();
      view.Hide();
      c.change(QFile::decodeName(QByteArray::fromStdString(path)));
      const PictureLoad again = view.LoadPicture(path, PictureKind::Bitmap);
      QVERIFY2(again.outcome == PictureLoad::Outcome::Loaded, c.what);
      QVERIFY2((view.Picture().constBits() == first.constBits()) == c.sameDecode, c.what);
      // What is shown is the file as it is now.
      QImage onDisk;
      QVERIFY(onDisk.load(QFile::decodeName(QByteArray::fromStdString(path)), "BMP"));
      QVERIFY2(view.Picture() == onDisk.convertToFormat(QImage::Format_RGB32), c.what);
      QCOMPARE(cache.Count(), 1);
    }
  }

  // A JPEG is shown before all its rows are decoded: whatever a paint
  // shows, at first or dragged straight to the bottom, is decoded first;
  // the rest follows while idle, and then the cache has it.
  void aJpegShowsItsRowsBeforeTheRestIsDecoded() {
    const QString file = dir_.filePath("tall.jpg");
    QVERIFY(Gradient(500, 1200).save(file, "JPG", 95));
    const std::string path = QFile::encodeName(file).toStdString();
    const QImage whole = LoadPictureFile(path).image;
    QCOMPARE(whole.size(), QSize(500, 1200));
    PictureCache cache(1 << 24);
    view_ = std::make_unique<ImageView>(nullptr, &cache);
    view_->resize(404, 304);
    const PictureLoad load = view_->LoadPicture(path, PictureKind::Jpeg);
    QCOMPARE(load.outcome, PictureLoad::Outcome::Loaded);
    view_->Show();
    pan_.Center(view_->Size(), load.size);
    view_->DrawPicture(pan_.Origin());
    // Painted before the event loop has run once.
    QCOMPARE(Area(), whole.copy(0, 0, 400, 300));
    QCOMPARE(cache.Count(), 0);
    view_->DrawPicture({-100, -900});
    QCOMPARE(Area(), whole.copy(100, 900, 400, 300));
    QTRY_COMPARE(cache.Count(), 1);
    QCOMPARE(view_->Picture(), whole);
  }

  void theCacheKeepsTheLastUsedPicturesWithinItsBudget() {
    const QImage picture = Gradient(100, 50);  // 20 000 bytes
    const FileStamp stamp{1, 2, 3, 4, 5};
    PictureCache cache(2 * picture.sizeInBytes() + 100);
    cache.Keep("a", stamp, picture);
    cache.Keep("b", stamp, picture);
    QVERIFY(cache.Find("a", stamp));  // a is now the more recent
    cache.Keep("c", stamp, picture);
    QVERIFY(cache.Find("a", stamp));
    QVERIFY(!cache.Find("b", stamp));
    QVERIFY(cache.Find("c", stamp));
    QCOMPARE(cache.HeldBytes(), 2 * picture.sizeInBytes());
    // Another stamp is another file: the stale picture goes.
    FileStamp later = stamp;
    later.modifiedNs += 1;
    QVERIFY(!cache.Find("a", later));
    QCOMPARE(cache.Count(), 1);
    // Kept again under the same path: one entry, the new picture.
    const QImage other = Gradient(100, 40);
    cache.Keep("c", later, other);
    QCOMPARE(cache.Count(), 1);
    QCOMPARE(cache.Find("c", later)->size(), other.size());
    // Larger than the whole budget: not kept, and nothing else is pushed out.
    cache.Keep("huge", stamp, Gradient(400, 300));
    QVERIFY(!cache.Find("huge", stamp));
    QCOMPARE(cache.Count(), 1);
  }
};

QTEST_MAIN(ImageViewTest)
#include "ImageViewTest.moc"
