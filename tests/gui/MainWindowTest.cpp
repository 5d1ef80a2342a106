// End-to-end flows on the real main window, offscreen.
#include <csignal>

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <optional>

#include "GuiFixture.h"

#include "CommandWidgets.h"
#include <QDesktopServices>
#include <QTextCursor>
#include <QUrl>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "AboutBox.h"
#include "QtFindDialog.h"
#include <QLineEdit>
#include <QTreeWidget>
#include "MainWindow.h"
#include "NoteEditor.h"
#include "ShortcutFilter.h"
#include "SignalCloser.h"
#include "TabStrip.h"
#include "base/CommandTable.h"
#include "window/WindowCore.h"
#include "window/WorkingFolders.h"

using namespace kelp;
using namespace kelp::gui;
using namespace kelp::gui::test;

class MainWindowTest : public QObject {
  Q_OBJECT

  WindowFixture f_;
  QList<QUrl> opened_;

 public slots:
  // The desktop's opener, captured.
  void Opened(const QUrl& url) { opened_ << url; }

  void Open() {
    QVERIFY(f_.Open());
    f_.window->Editor().setFocus();
  }

 private slots:
  void init() {
    f_.Reset();
    opened_.clear();
  }
  void cleanup() { f_.TearDown(); }

  void typingThenCtrlRightWritesTheNote() {
    Open();
    QCOMPARE(f_.window->windowTitle(), "Kelpmark " + f_.dir->path() + "/");
    QCOMPARE(f_.window->CategoryBox().itemText(0), QString("category1"));
    QTest::keyClicks(&f_.window->Editor(), "hello");
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Return);
    QTest::keyClicks(&f_.window->Editor(), "world");
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 1);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("hello\r\nworld"));
    QCOMPARE(f_.window->UpperTabs().SelectedTab(), 1);
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(f_.window->Editor().toPlainText(), QString("hello\nworld"));
  }

  // Ctrl+Tab, Ctrl+Shift+Tab (Backtab on X11), Ctrl+PgDown and Ctrl+PgUp
  // switch tabs from the editor and insert nothing there.
  void tabKeysOfOtherProgramsSwitchTabs() {
    Open();
    NoteEditor& editor = f_.window->Editor();
    QTest::keyClicks(&editor, "a");
    struct Key { Qt::Key key; Qt::KeyboardModifiers mods; int tab; };
    const Key keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
    };
    for (const Key& k : keys) {
      QTest::keyClick(&editor, k.key, k.mods);
      QCOMPARE(f_.window->Core().session().State().CurrentTab, k.tab);
      QCOMPARE(f_.window->UpperTabs().SelectedTab(), k.tab);
    }
    QTest::keyClick(&editor, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(editor.toPlainText(), QString("a"));
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("a"));
  }

  void disabledShortcutReachesNoControl() {
    Open();
    QTest::keyClicks(&f_.window->Editor(), "one two three");
    QTextCursor c = f_.window->Editor().textCursor();
    c.setPosition(0);
    f_.window->Editor().setTextCursor(c);
    f_.window->Core().commands().SetEntryEnabled("NextTab1", false);
    QVERIFY(!f_.window->CommandBar().Action("NextTab1")->isEnabled());
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Right, Qt::ControlModifier);
    // Neither the command nor the editor's word jump happened.
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 0);
    QCOMPARE(f_.window->Editor().textCursor().position(), 0);
    // A key no entry has still reaches the editor.
    QTest::keyClick(&f_.window->Editor(), Qt::Key_End);
    QCOMPARE(f_.window->Editor().textCursor().position(), 13);
  }

  void keysAreNamedByPositionOnNonLatinLayouts() {
    struct Case { int key; Qt::KeyboardModifiers mods; quint32 scanCode; QString name; };
    const Case cases[] = {
        {0x42B, Qt::ControlModifier, 39, "Ctrl+S"},       // Cyrillic yeru on the S key
        {0x3C3, Qt::ControlModifier, 57, "Ctrl+N"},       // Greek sigma on the N key
        {Qt::Key_S, Qt::ControlModifier, 39, "Ctrl+S"},
        {Qt::Key_Right, Qt::ControlModifier, 114, "Ctrl+Right"},
        {Qt::Key_F3, Qt::NoModifier, 69, "F3"},
    };
    for (const auto& c : cases) {
      QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0);
      QCOMPARE(ShortcutFilter::KeyName(e), c.name);
    }
    // Without Ctrl the letter is text and keeps its own name.
    QKeyEvent typed(QEvent::KeyPress, 0x42B, Qt::NoModifier, 39, 0, 0, QString(QChar(0x42B)));
    QVERIFY(ShortcutFilter::KeyName(typed) != "S");
    // The whole way: Ctrl with the S key on a Cyrillic layout saves.
    Open();
    QTest::keyClicks(&f_.window->Editor(), "saved");
    QKeyEvent press(QEvent::KeyPress, 0x42B, Qt::ControlModifier, 39, 0, 0, QString(QChar(0x44B)));
    QApplication::sendEvent(&f_.window->Editor(), &press);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("saved"));
  }

  void shortcutsWorkWithTheMenuBarHidden() {
    Open();
    f_.window->menuBar()->hide();
    QTest::keyClicks(&f_.window->Editor(), "saved");
    QTest::keyClick(&f_.window->Editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("saved"));
  }

  // Two entries of one menu with one access key: the key moves between them
  // and Return runs the one it stands on.
  void aSharedAccessKeyCyclesAndReturnRuns() {
    Open();
    QMenu* options = f_.window->CommandBar().Menu("Options1");
    QVERIFY(options);
    options->popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(options));
    QTest::keyClick(options, Qt::Key_W);
    QCOMPARE(options->activeAction(), f_.window->CommandBar().Action("Show1"));
    QTest::keyClick(options, Qt::Key_W);
    QCOMPARE(options->activeAction(), f_.window->CommandBar().Action("Wraplines2"));
    QVERIFY(!f_.window->Core().commands().IsChecked(kelp::CommandId::ToggleWrapLines));
    QTest::keyClick(options, Qt::Key_Return);
    QVERIFY(f_.window->Core().commands().IsChecked(kelp::CommandId::ToggleWrapLines));
  }

  // A menu's entries go in when it first opens: each menu then holds the
  // table's rows for it, in order, and a mark set before is shown.
  void eachMenuHoldsItsEntriesInOrderOnceOpened() {
    Open();
    f_.window->Core().commands().Run(kelp::CommandId::ToggleWrapLines);
    QAction* wrap = f_.window->CommandBar().Action("Wraplines2");
    QVERIFY(wrap && wrap->isChecked());
    int menus = 0;
    for (const kelp::CommandEntry& m : kelp::CommandTable()) {
      if (m.kind != kelp::EntryKind::Submenu) continue;
      const QString name = QString::fromUtf8(m.name.data(), qsizetype(m.name.size()));
      QMenu* menu = f_.window->CommandBar().Menu(name);
      QVERIFY2(menu, qPrintable(name));
      QStringList want;
      for (const kelp::CommandEntry& e : kelp::CommandTable()) {
        if (e.parent != m.name) continue;
        if (e.kind == kelp::EntryKind::Separator) want << "-";
        else if (e.kind == kelp::EntryKind::Item || e.kind == kelp::EntryKind::Submenu)
          want << QString::fromUtf8(e.name.data(), qsizetype(e.name.size()));
      }
      menu->popup(QPoint(100, 100));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      QStringList got;
      for (QAction* act : menu->actions())
        got << (act->isSeparator() ? QString("-") : act->menu() ? act->menu()->objectName() : act->objectName());
      menu->close();
      QCOMPARE(got, want);
      ++menus;
    }
    QVERIFY(menus > 5);
    QVERIFY(wrap->isChecked());
  }

  // The window is on screen before a large first note is read, and takes
  // no typing until the note is there.
  void theWindowShowsBeforeTheFirstNoteLoads() {
    QByteArray note;
    while (note.size() < (2 << 20)) note += "a line of the first note\r\n";
    f_.Write("0-0.txt", note);
    QDir::setCurrent(f_.dir->path());
    f_.window = std::make_unique<MainWindow>(&f_.dialogs, nullptr, &TestSettings());
    f_.window->ShowThenStart();
    QVERIFY(f_.window->isVisible());
    QVERIFY(f_.window->Editor().isReadOnly());
    QCOMPARE(f_.window->Editor().toPlainText(), QString());
    QTRY_COMPARE(f_.window->Editor().document()->blockCount(), int(note.count('\n')) + 1);
    QVERIFY(!f_.window->Editor().isReadOnly());
    QCOMPARE(f_.window->UpperTabs().count(), 3);
  }

  // A small first note is in the window's first frame: the editor's first
  // paint already draws it where it stays, nothing is drawn twice.
  void aSmallFirstNoteIsInTheFirstFrame() {
    f_.Write("0-0.txt", "a short first note\r\n");
    QDir::setCurrent(f_.dir->path());
    f_.window = std::make_unique<MainWindow>(&f_.dialogs, nullptr, &TestSettings());
    struct FirstPaint : QObject {
      QMainWindow* window = nullptr;
      QPlainTextEdit* editor = nullptr;
      QWidget* strip = nullptr;
      std::optional<QString> text;
      QRect editorAt, stripAt;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !text) {
          text = editor->toPlainText();
          editorAt = QRect(editor->mapTo(window, QPoint(0, 0)), editor->size());
          stripAt = QRect(strip->mapTo(window, QPoint(0, 0)), strip->size());
        }
        return false;
      }
    } first;
    first.window = f_.window.get();
    first.editor = &f_.window->Editor();
    first.strip = &f_.window->LowerTabs();
    f_.window->Editor().viewport()->installEventFilter(&first);
    f_.window->ShowThenStart();
    QTRY_VERIFY(first.text.has_value());
    QCOMPARE(*first.text, QString("a short first note\n"));
    // What opening the notebook changed is laid out before that frame: a
    // move after it would draw the window a second time.
    QTest::qWait(50);
    QCOMPARE(QRect(first.editor->mapTo(first.window, QPoint(0, 0)), first.editor->size()), first.editorAt);
    QCOMPARE(QRect(first.strip->mapTo(first.window, QPoint(0, 0)), first.strip->size()), first.stripAt);
  }

  // A new notebook: a bar above the tabs offers the sample and the help, and
  // each of its buttons closes it; the note stays empty and unwritten.
  void theFirstStartsBarOffersTheSampleAndTheHelp_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("helpOpens");
    QTest::newRow("sample") << "WelcomeSample" << false;
    QTest::newRow("help") << "WelcomeHelp" << true;
    QTest::newRow("close") << "WelcomeClose" << false;
  }
  void theFirstStartsBarOffersTheSampleAndTheHelp() {
    QFETCH(QString, button);
    QFETCH(bool, helpOpens);
    Open();
    auto* bar = f_.window->findChild<QWidget*>("WelcomeBar");
    QVERIFY(bar && bar->isVisible());
    QVERIFY(bar->mapTo(f_.window.get(), QPoint(0, bar->height())).y() <=
            f_.window->UpperTabs().mapTo(f_.window.get(), QPoint(0, 0)).y());
    QCOMPARE(bar->findChild<QPushButton*>("WelcomeSample")->text(), QString("Open the sample notebook"));
    QCOMPARE(bar->findChild<QPushButton*>("WelcomeHelp")->text(), QString("Read the help"));
    QCOMPARE(bar->findChild<QToolButton*>("WelcomeClose")->toolTip(), QString("Close; this is not shown again"));
    auto* pressed = bar->findChild<QAbstractButton*>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QVERIFY(bar->isHidden());
    QVERIFY(!f_.window->Core().welcome().Shown());
    QTextBrowser* browser = nullptr;
    for (auto* dlg : f_.window->findChildren<QDialog*>())
      if (dlg->isVisible()) browser = dlg->findChild<QTextBrowser*>();
    QCOMPARE(browser != nullptr, helpOpens);
    if (browser) browser->window()->close();
    QCOMPARE(f_.window->Editor().toPlainText(), QString());
    QVERIFY(!QFile::exists(f_.Path("0-0.txt")));
  }

  // The help page is shipped inside the program; F1 and Help > Help open it.
  void helpShowsItsPage() {
    Open();
    QTest::keyClick(&f_.window->Editor(), Qt::Key_F1);
    QTextBrowser* browser = nullptr;
    for (auto* dlg : f_.window->findChildren<QDialog*>())
      if (dlg->isVisible()) browser = dlg->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains("Kelpmark keeps plain-text notes on tabs"));
    QVERIFY(browser->toPlainText().contains("Ctrl+Right"));
    browser->window()->close();
    QVERIFY(f_.window->CommandBar().Action("Help3"));
    QVERIFY(f_.Trigger("Help3"));
    QVERIFY(browser->window()->isVisible());
  }

  void altWithAnAccessKeyOpensItsMenu() {
    Open();
    QTest::keyClick(&f_.window->Editor(), Qt::Key_T, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("Tabs1"));
    popup->close();
    QCOMPARE(f_.window->Editor().toPlainText(), QString());
  }

  void nonUtf8BytesSurviveAnEdit() {
    WriteFile(f_.dir->filePath("0-0.txt"), QByteArray("\xEF\xBB\xBF" "caf\xE9 \x93quoted\x94\r\nline \xEF\xB7\x90two"));
    Open();
    QTextCursor c = f_.window->Editor().textCursor();
    c.movePosition(QTextCursor::End);
    f_.window->Editor().setTextCursor(c);
    QTest::keyClicks(&f_.window->Editor(), "!");
    QTest::keyClick(&f_.window->Editor(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("\xEF\xBB\xBF" "caf\xE9 \x93quoted\x94\r\nline \xEF\xB7\x90two!"));
  }

  void clickingATabAndTheCategoryBoxSwitch() {
    WriteFile(f_.dir->filePath("categori"), "a\r\nb\r\n");
    WriteFile(f_.dir->filePath("1-0.txt"), "in b");
    Open();
    TabStrip& strip = f_.window->UpperTabs();
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(2).center());
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 2);
    // A right press opens the popup and does not switch.
    QTest::mousePress(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 2);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::mouseRelease(&strip, Qt::RightButton, {}, strip.tabRect(0).center());
    QComboBox& box = f_.window->CategoryBox();
    box.setCurrentIndex(1);
    emit box.activated(1);
    QCOMPARE(f_.window->Core().session().State().CurrentCategory, 1);
    QCOMPARE(f_.window->Editor().toPlainText(), QString("in b"));
  }

  void commandsOfLaterFeaturesAreNotOffered() {
    Open();
    CommandWidgets& w = f_.window->CommandBar();
    QVERIFY(w.Action("NextTab1")->isVisible());
    QVERIFY(w.Action("LockText1")->isVisible());
    QVERIFY(w.Action("Print1")->isVisible());
    QVERIFY(w.Action("Changeworkingfolder1")->isVisible());
    QVERIFY(w.Action("Search1")->isVisible());  // offered once its commands are
    QVERIFY(w.Action("NextTab1")->text().endsWith("\tCtrl+Right"));
  }

  // The colour mode and the vertical bar's side are each one of two: their
  // menus show radio marks (an exclusive group), and one mark of each pair
  // stays set, twins alike.
  void eitherOrEntriesShowRadioMarks() {
    Open();
    CommandWidgets& w = f_.window->CommandBar();
    const std::pair<const char*, const char*> pairs[] = {
        {"Color1", "Randomcolor2"}, {"Color2", "Randomcolor1"}, {"LeftTheToolbar1", "RightTheToolbar1"}};
    for (const auto& [first, second] : pairs) {
      QActionGroup* group = w.Action(first)->actionGroup();
      QVERIFY2(group && group->isExclusive(), first);
      QCOMPARE(w.Action(second)->actionGroup(), group);
      QCOMPARE(group->actions().size(), 2);
    }
    // Not every checkable entry: Wrap lines is a check box.
    QVERIFY(!w.Action("Wraplines2")->actionGroup());
    QVERIFY(f_.Trigger("Randomcolor2"));
    QVERIFY(f_.Trigger("RightTheToolbar1"));
    for (const char* on : {"Randomcolor2", "Randomcolor1", "RightTheToolbar1"}) QVERIFY2(w.Action(on)->isChecked(), on);
    for (const char* off : {"Color1", "Color2", "LeftTheToolbar1"}) QVERIFY2(!w.Action(off)->isChecked(), off);
    QVERIFY(f_.Trigger("RightTheToolbar1"));  // again: stays on the right
    QVERIFY(w.Action("RightTheToolbar1")->isChecked());
    QVERIFY(!w.Action("LeftTheToolbar1")->isChecked());
  }

  void doubleClickOnAnAddressOpensItWhenSwitchedOn() {
    Open();
    QDesktopServices::setUrlHandler("mailto", this, "Opened");
    NoteEditor& editor = f_.window->Editor();
    editor.SetText("write to ann@example.org today");
    Commands& commands = f_.window->Core().commands();
    const auto at = [&] {
      QTextCursor c(editor.document());
      c.setPosition(editor.toPlainText().indexOf("example"));
      return editor.cursorRect(c).center() + QPoint(2, 0);
    };
    if (commands.IsChecked(CommandId::ToggleDoubleClickOpens)) commands.Run("EnableDoubleclickformailorHttp1");
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at());
    QVERIFY(opened_.isEmpty());
    commands.Run("EnableDoubleclickformailorHttp1");
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, at());
    QCOMPARE(opened_, QList<QUrl>{QUrl("mailto:ann@example.org")});
    // A right click keeps the selection and opens it again; a plain click
    // leaves nothing selected.
    QTest::mouseClick(editor.viewport(), Qt::RightButton, {}, at());
    for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
      popup->close();
    QCOMPARE(opened_.size(), 2);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // not a triple click
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, at());
    QCOMPARE(opened_.size(), 2);
    QDesktopServices::unsetUrlHandler("mailto");
  }

  void aboutBoxShowsTheVersionAndItsLinksOpenOnTheDesktop() {
    QCoreApplication::setApplicationVersion("9.8.7");
    Open();
    QDesktopServices::setUrlHandler("mailto", this, "Opened");
    f_.window->Core().commands().Run("about2");
    auto* box = f_.window->findChild<AboutBox*>();
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(!f_.window->isHidden() && f_.window->isEnabled());  // not modal
    QCOMPARE(box->findChild<QLabel*>("Version")->text(), QString("Version 9.8.7\nMIT licence"));
    QLabel* mail = box->findChild<QLabel*>("MailLink");
    QTest::mouseClick(mail, Qt::LeftButton, {}, QPoint(12, mail->height() / 2));
    QCOMPARE(opened_, QList<QUrl>{QUrl("mailto:dev@kelpmark.org")});
    QTRY_VERIFY(box->isHidden());
    // Shown again, the same box; a press anywhere else on it hides it.
    f_.window->Core().commands().Run("About1");
    QCOMPARE(f_.window->findChildren<AboutBox*>().size(), 1);
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, 8));
    QVERIFY(box->isHidden());
    QDesktopServices::unsetUrlHandler("mailto");
  }

  void escClosesTheAboutCard() {
    Open();
    f_.window->Core().commands().Run("about2");
    auto* box = f_.window->findChild<AboutBox*>();
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->isHidden());
    QVERIFY(f_.window->isVisible());
  }

  // On a dark desktop the category box keeps its light fill, so its text
  // must be dark too.
  void categoryBoxIsReadableOnADarkPalette() {
    const QPalette old = QApplication::palette();
    QPalette dark(QColor(40, 40, 40), QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(old); });
    WriteFile(f_.dir->filePath("categori"), "first\r\nsecond\r\n");
    Open();
    QComboBox& box = f_.window->CategoryBox();
    const QImage shot = box.grab().toImage();
    // The text: dark pixels inside the field, away from its frame.
    int darkPixels = 0;
    for (int y = 4; y < shot.height() - 4; ++y)
      for (int x = 4; x < shot.width() / 2; ++x) darkPixels += QColor(shot.pixel(x, y)).lightness() < 100;
    QVERIFY2(darkPixels > 20, qPrintable(QString::number(darkPixels)));
    // Its list, made when it first opens, is on the same light fill.
    box.showPopup();
    QAbstractItemView* list = box.view();
    QTRY_VERIFY(list->isVisible());
    const QImage listShot = list->window()->grab().toImage();
    box.hidePopup();
    // The second row, right of its text: the fill.
    const QColor fill(listShot.pixel(listShot.width() - 6, listShot.height() - 4));
    QVERIFY2(fill.lightness() > 200, qPrintable(fill.name()));
  }

  // However many tabs or subtabs a note has, and whatever size was saved,
  // the window stays within its screen: tabs too many for ten rows go on
  // one scrolled row.
  void theWindowNeverOutgrowsItsScreen() {
    QByteArray tabs, note;
    for (int i = 0; i < 3000; ++i) tabs += "tab " + QByteArray::number(i) + "\r\n";
    for (int i = 0; i < 300; ++i) note += "__________\r\npart " + QByteArray::number(i) + "\r\n";
    f_.Write("tab0.tbs", tabs);
    f_.Write("0-0.txt", note);
    Open();
    const int screenHeight = f_.window->screen()->availableGeometry().height();
    QTRY_COMPARE(f_.window->LowerTabs().count(), 300);
    QCOMPARE(f_.window->UpperTabs().rowCount(), 1);
    QCOMPARE(f_.window->LowerTabs().rowCount(), 1);
    QCOMPARE(f_.window->LowerTabs().height(), 28);
    QApplication::processEvents();
    QVERIFY2(f_.window->height() <= screenHeight, qPrintable(QString::number(f_.window->height())));
    QVERIFY(f_.window->Editor().height() > 100);
    f_.window->SetPlace({10, 10, 760, 32767, false, false});
    QVERIFY2(f_.window->height() <= screenHeight, qPrintable(QString::number(f_.window->height())));
  }

  // A tool bar separator shows only between two visible buttons, however
  // the buttons around it come and go.
  // "Previous Working folder" opened while it is empty still opens once a
  // folder change has filled it, and shows the folder.
  void anEmptySubmenuOpensOnceItIsFilled() {
    Open();
    QMenu* file = f_.window->CommandBar().Menu("File1");
    QMenu* previous = f_.window->CommandBar().Menu("LastWorkingfolder1");
    QAction* first = f_.window->CommandBar().Action("LastWorkingDir11");
    QVERIFY(file && previous && first);
    QVERIFY(!first->isVisible());
    auto openIt = [&] {
      QTest::keyClick(f_.window.get(), Qt::Key_F, Qt::AltModifier);
      QTRY_VERIFY(file->isVisible());
      QTest::keyClick(file, Qt::Key_V);  // Pre&vious Working folder
    };
    auto closeAll = [&] {
      for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_VERIFY(!file->isVisible());
    };
    openIt();
    QTest::qWait(50);
    closeAll();

    f_.window->Core().folders().PushPreviousFolder("/tmp/earlier/");
    QVERIFY(first->isVisible());
    openIt();
    QTRY_VERIFY(previous->isVisible());
    QTRY_VERIFY(previous->windowHandle() && previous->windowHandle()->isExposed());
    QVERIFY(previous->height() > 1);
    QCOMPARE(previous->actionAt(QPoint(previous->width() / 2, previous->height() / 2)), first);
    closeAll();
  }

  void toolBarSeparatorsStandOnlyBetweenButtons() {
    Open();
    CommandWidgets& w = f_.window->CommandBar();
    QToolBar* bar = f_.window->findChild<QToolBar*>();
    QVERIFY(bar);
    const QList<QAction*> acts = bar->actions();
    auto check = [&] {
      QAction* last = nullptr;  // the last visible action
      for (QAction* act : acts) {
        if (!act->isVisible()) continue;
        if (act->isSeparator()) QVERIFY2(last && !last->isSeparator(), "a separator after nothing or another");
        last = act;
      }
      if (last) QVERIFY2(!last->isSeparator(), "a separator at the end");
    };
    check();
    // Hide every button of the first group, then all but the last, then bring them back.
    QStringList firstGroup;
    for (QAction* act : acts) {
      if (act->isSeparator()) {
        if (!firstGroup.isEmpty()) break;
        continue;
      }
      firstGroup << act->objectName();
    }
    QVERIFY(!firstGroup.isEmpty());
    for (const QString& name : firstGroup) w.SetVisible(name.toStdString(), false);
    check();
    QVERIFY(!acts.front()->isVisible() || !acts.front()->isSeparator());
    w.SetVisible(firstGroup.back().toStdString(), true);
    check();
    for (const QString& name : firstGroup) w.SetVisible(name.toStdString(), true);
    check();
    int shownSeparators = 0;
    for (QAction* act : acts) shownSeparators += act->isSeparator() && act->isVisible();
    QVERIFY(shownSeparators > 0);
  }

  void findInNotebookListsMatchesAndARowSelectsOne() {
    f_.Write("tab0.tbs", "a\r\nb\r\n");
    f_.Write("0-0.txt", "nothing\r\n");
    f_.Write("0-1.txt", "x\r\nsee kelp here");
    Open();
    f_.window->Core().commands().Run("FindinNotebook1");
    auto* dialog = f_.window->findChild<QtFindDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    dialog->Query()->setText("KELP");
    QTest::keyClick(dialog->Query(), Qt::Key_Return);
    QCOMPARE(dialog->List()->topLevelItemCount(), 1);
    QCOMPARE(dialog->List()->topLevelItem(0)->text(2), QString("2"));
    QCOMPARE(dialog->List()->topLevelItem(0)->text(3), QString("see kelp here"));
    QTreeWidget* list = dialog->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(f_.window->Core().session().State().CurrentTab, 1);
    QCOMPARE(f_.window->Editor().textCursor().selectedText(), QString("kelp"));
    dialog->close();
  }

  // While a walk runs, the Find window's own input reaches it through its
  // QWindow: Escape and Stop end it at once (the window stays open); a
  // Return starts one walk, not two.
  void findInNotebookStopsAtOnceAndWalksOncePerReturn() {
    QString tabs;
    for (int t = 0; t < 400; ++t) {
      tabs += QString("t%1\r\n").arg(t);
      f_.Write(QString("0-%1.txt").arg(t), "kelp\r\n");
    }
    f_.Write("tab0.tbs", tabs.toUtf8());
    Open();
    f_.window->Core().commands().Run("FindinNotebook1");
    auto* dialog = f_.window->findChild<QtFindDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    int walks = 0;
    const auto find = dialog->onFind;
    dialog->onFind = [&](const std::string& text, bool matchCase, bool wholeWord) {
      ++walks;
      find(text, matchCase, wholeWord);
    };
    dialog->Query()->setText("kelp");
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    QCOMPARE(walks, 1);
    QCOMPARE(dialog->List()->topLevelItemCount(), 400);

    // A key arrives while the walk runs, at its first look for input. (Alt+S
    // is tried under Xvfb: offscreen, no mnemonic key reaches its button.)
    QTimer::singleShot(0, dialog, [&] { QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); });
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    QVERIFY(dialog->List()->topLevelItemCount() < 400);
    QVERIFY(dialog->Status()->text().startsWith("Stopped"));
    QVERIFY(dialog->isVisible());
    // Return while it runs presses the default button, now Stop.
    QTimer::singleShot(0, dialog, [&] { QTest::keyClick(dialog->windowHandle(), Qt::Key_Return); });
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    QVERIFY(dialog->List()->topLevelItemCount() < 400);
    QVERIFY(dialog->Status()->text().startsWith("Stopped"));
    QCOMPARE(walks, 3);
    dialog->close();
  }

  void terminationSignalClosesTheWindowAndSaves() {
    Open();
    SignalCloser closer(f_.window.get());
    QTest::keyClicks(&f_.window->Editor(), "typed before logout");
    ::raise(SIGTERM);
    QTRY_VERIFY(!f_.window->isVisible());
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("typed before logout"));
  }

  // A logout's SIGKILL follows its SIGTERM within seconds: an open dialog is
  // answered with Cancel at once and the note saved.
  void terminationSignalCancelsAnOpenDialogAndSaves() {
    Open();
    SignalCloser closer(f_.window.get());
    QTest::keyClicks(&f_.window->Editor(), "typed");
    QDialog dialog(f_.window.get());
    WhenModalOpens([](QWidget*) { ::raise(SIGTERM); });
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(waited.elapsed() < 2000);
    QTRY_VERIFY(!f_.window->isVisible());
    QCOMPARE(f_.Read("0-0.txt"), QByteArray("typed"));
  }

  void closingSavesAndAFailedSaveKeepsTheWindowOpen() {
    Open();
    QTest::keyClicks(&f_.window->Editor(), "keep me");
    // A folder in place of the note file makes the save fail.
    QVERIFY(QDir(f_.dir->path()).mkdir("0-0.txt"));
    // Cancel, the question's last button, keeps the window.
    QVERIFY(!f_.window->close());
    QCOMPARE(f_.dialogs.questions.size(), 1);
    QVERIFY(f_.dialogs.questions[0].startsWith("Cannot create file"));
    QCOMPARE(f_.window->Editor().toPlainText(), QString("keep me"));
    QVERIFY(QDir(f_.dir->path()).rmdir("0-0.txt"));
    QVERIFY(f_.window->close());
    QCOMPARE(ReadFile(f_.dir->filePath("0-0.txt")), QByteArray("keep me"));
  }

  // The failed save's question, answered Discard or Save As, lets the
  // window close; Save As writes the text where the file dialog says.
  void aFailedSaveAtTheCloseAsksWhereTheTextGoes_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("savedAside");
    QTest::newRow("discard") << "Discard changes" << false;
    QTest::newRow("save as") << "Save As..." << true;
  }
  void aFailedSaveAtTheCloseAsksWhereTheTextGoes() {
    QFETCH(QString, answer);
    QFETCH(bool, savedAside);
    Open();
    QTest::keyClicks(&f_.window->Editor(), "keep me");
    QVERIFY(QDir(f_.dir->path()).mkdir("0-0.txt"));
    QTemporaryDir elsewhere;
    const QString aside = elsewhere.filePath("kept.txt");
    f_.dialogs.choices = {answer.toStdString()};
    if (savedAside) {
      WhenModalOpens([aside](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(aside);
        static_cast<QDialog*>(dialog)->accept();
      });
    }
    QVERIFY(f_.window->close());
    QCOMPARE(f_.dialogs.questions.size(), 1);
    QCOMPARE(ReadFile(aside), savedAside ? QByteArray("keep me") : QByteArray("<missing>"));
    QVERIFY(QFileInfo(f_.Path("0-0.txt")).isDir());
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
