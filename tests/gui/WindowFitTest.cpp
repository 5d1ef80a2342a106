// The window's size and place fitted to a screen smaller than the window:
// the offscreen screen (800 x 800) at scale 2 is 400 x 400, smaller than the
// first size of 760 x 560, as a 1280 x 1024 screen at scale 2 (640 x 512) is.
// Offscreen windows have a frame of 1 pixel each side.
#include <QScreen>
#include <QtTest>

#include "GuiFixture.h"
#include "MainWindow.h"
#include "window/WindowCore.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

namespace {

// A kept window place, as an earlier run on a larger screen left it.
class KeptPlace : public SettingsBackend {
 public:
  QRect place;
  std::vector<std::pair<std::string, std::string>> others;  // key, value
  StoredSettings ReadAll() override {
    StoredSettings s;
    for (const auto& [key, value] : others) s.Add(key, {StoredSetting::State::Text, value});
    if (place.isNull()) return s;
    s.Add("FormLeft", {StoredSetting::State::Text, std::to_string(place.left())});
    s.Add("FormTop", {StoredSetting::State::Text, std::to_string(place.top())});
    s.Add("FormWidth", {StoredSetting::State::Text, std::to_string(place.width())});
    s.Add("FormHeight", {StoredSetting::State::Text, std::to_string(place.height())});
    return s;
  }
  void WriteAll(std::span<const SettingValue>) override {}
};

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT

  ScriptedDialogs dialogs_;
  std::unique_ptr<QTemporaryDir> dir_;
  KeptPlace settings_;
  std::unique_ptr<MainWindow> window_;

  // The window as the program starts it: settings, then shown, then the notebook.
  bool Start() {
    QDir::setCurrent(dir_->path());
    window_ = std::make_unique<MainWindow>(&dialogs_, nullptr, &settings_);
    window_->ShowThenStart();
    if (!QTest::qWaitForWindowExposed(window_.get())) return false;
    QTest::qWait(20);
    return true;
  }
  QRect Area() const { return window_->screen()->availableGeometry(); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    settings_.place = {};
    settings_.others.clear();
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void theFirstSizeFitsTheScreen() {
    QVERIFY(Start());
    QCOMPARE(window_->devicePixelRatio(), 2.0);
    QVERIFY2(Area().contains(window_->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4").arg(window_->x()).arg(window_->y()).arg(window_->width()).arg(window_->height())));
    // As large as fits, not a token window.
    QVERIFY(window_->width() > Area().width() * 3 / 4);
    QVERIFY(window_->height() > Area().height() * 3 / 4);
  }

  void aKeptPlaceIsFittedWhenItNoLongerFits_data() {
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("shown");
    QTest::newRow("fits: as kept") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
    QTest::newRow("over the right and bottom edges: moved back") << QRect(300, 300, 380, 280) << QRect(19, 119, 380, 280);
    QTest::newRow("from a larger screen: the whole screen") << QRect(600, 500, 1200, 900) << QRect(1, 1, 398, 398);
  }
  void aKeptPlaceIsFittedWhenItNoLongerFits() {
    QFETCH(QRect, kept);
    QFETCH(QRect, shown);
    settings_.place = kept;
    // A notebook in use: no first start's bar to make the window taller.
    WriteFile(dir_->filePath("0-0.txt"), "note");
    QVERIFY(Start());
    QCOMPARE(Area(), QRect(0, 0, 400, 400));
    QCOMPARE(window_->geometry(), shown);
    QVERIFY(Area().contains(window_->frameGeometry()));
  }

  // The frame is not known before the window is first drawn: a place that
  // does not fit makes room for one, so the first frame is on the screen
  // (its bottom edge and title bar too), not only the ones after it.
  void aPlaceThatDoesNotFitIsOnTheScreenFromTheFirstFrame() {
    settings_.place = QRect(600, 500, 1200, 900);
    QDir::setCurrent(dir_->path());
    window_ = std::make_unique<MainWindow>(&dialogs_, nullptr, &settings_);
    window_->ShowThenStart();
    const QRect first = window_->geometry();  // as it is first mapped
    QVERIFY2(Area().contains(first.adjusted(-1, -1, 1, 1)),
             qPrintable(QString("%1,%2 %3x%4").arg(first.x()).arg(first.y()).arg(first.width()).arg(first.height())));
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_COMPARE(window_->geometry(), QRect(1, 1, 398, 398));
  }

  // Minimised or maximised is kept when no place was kept with it.
  void theWindowStateAppliesWithoutAKeptPlace() {
    settings_.others = {{"WindowMax", "1"}};
    QVERIFY(Start());
    QVERIFY(window_->isMaximized());
    window_.reset();
    settings_.others = {{"WindowMin", "1"}};
    QDir::setCurrent(dir_->path());
    window_ = std::make_unique<MainWindow>(&dialogs_, nullptr, &settings_);
    window_->ShowThenStart();
    QTRY_VERIFY(window_->isMinimized());
  }

  // Stay on Top makes the window anew: it must come back where it was, not
  // moved by its frame (which it was at every start and every change).
  void stayOnTopKeepsTheWindowWhereItIs() {
    settings_.place = QRect(10, 10, 300, 200);
    settings_.others = {{"StayonTop", "1"}};
    WriteFile(dir_->filePath("0-0.txt"), "note");
    QVERIFY(Start());
    QVERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window_->geometry(), settings_.place);
    for (bool onTop : {false, true}) {
      window_->Core().commands().Run(CommandId::ToggleStayOnTop);
      QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
      QCOMPARE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
      QCOMPARE(window_->geometry(), settings_.place);
    }
  }

  // Toggled while maximised, the window stays maximised and is restored to
  // the screen less 100 by 50, not to the maximised size.
  void stayOnTopWhileMaximisedRestoresToTheScreenLessAMargin() {
    settings_.place = QRect(10, 10, 300, 200);
    settings_.others = {{"WindowMax", "1"}};
    WriteFile(dir_->filePath("0-0.txt"), "note");
    QVERIFY(Start());
    QVERIFY(window_->isMaximized());
    window_->Core().commands().Run(CommandId::ToggleStayOnTop);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->isMaximized());
    QVERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window_->showNormal();
    QTRY_VERIFY(!window_->isMaximized());
    QCOMPARE(window_->size(), window_->screen()->size() - QSize(100, 50));
  }
};

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  WindowFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowFitTest.moc"
