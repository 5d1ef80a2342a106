#include "MainWindow.h"
#include "ProgramIcon.h"

#include "QtCopiesView.h"
#include "QtFolderWatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QLayout>
#include <QLibraryInfo>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

#include "AboutBox.h"
#include "Bytes.h"
#include "ButtonPictures.h"
#include "CommandWidgets.h"
#include "NoteEditor.h"
#include "QtClipboard.h"
#include "QtShell.h"
#include "QtFindDialog.h"
#include "QtVersionsDialog.h"
#include "QtDialogs.h"
#include "QtRegional.h"
#include "QtPrinter.h"
#include "QtProgress.h"
#include "ShortcutFilter.h"
#include "TabDialogs.h"
#include "TabStrip.h"
#include "TableGrid.h"
#include "WelcomeBar.h"
#include "image/ImageView.h"
#include "base/HeldFiles.h"
#include "settings/SettingsFile.h"
#include "window/ScreenFit.h"
#include "window/WindowCore.h"

// Resources of a static library are dropped by the linker unless someone
// calls their initialiser; it cannot be called from inside a namespace.
static void LoadResources() { Q_INIT_RESOURCE(kelpmark); }

namespace kelp::gui {

namespace {

// The category box's list is made on first use and does not take the box's
// palette by itself; it is given it when it opens.
class CategoryCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override {
    view()->setPalette(palette());
    if (QWidget* frame = view()->parentWidget()) frame->setPalette(palette());
    QComboBox::showPopup();
  }
};

// Once for the whole program: every window and box shows it.
void SetProgramIcon() {
  static bool set = false;
  if (set) return;
  set = true;
  QApplication::setWindowIcon(ProgramIcon());
}

ScreenBox BoxOf(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
QRect RectOf(const ScreenBox& b) { return {b.left, b.top, b.width, b.height}; }

// The frame's widths once the window manager has framed the window; none before.
FrameWidths FrameOf(const QWidget& w) {
  const QWindow* window = w.windowHandle();
  if (!window || !w.isVisible()) return {};
  const QMargins m = window->frameMargins();
  return {m.left(), m.top(), m.right(), m.bottom()};
}

// The file name's own bytes: toLocalFile() reads them as UTF-8, and a name
// that is not would come back as no file at all.
std::string LocalPathBytes(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

bool HasLocalFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return false;
  const QList<QUrl> urls = mime->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// Before the window is framed: a title bar and thin edges, in the screen's
// pixels, so the first frame already fits, at a large scale factor too.
FrameWidths FrameOrGuess(const QWidget& w) {
  const FrameWidths known = FrameOf(w);
  if (known.left || known.top || known.right || known.bottom) return known;
  const qreal ratio = std::max<qreal>(1, w.devicePixelRatioF());
  const int edge = qRound(4 / ratio), title = qRound(32 / ratio);
  return {edge, title, edge, edge};
}

// The Find and Earlier Versions windows are made when first asked for:
// building them would hold up the first frame.
class LazyFind : public FindDialog {
 public:
  explicit LazyFind(std::function<FindDialog&()> make) : make_(std::move(make)) {}
  void Show() override { make_().Show(); }
  void Clear() override { make_().Clear(); }
  void Add(const FoundRow& row) override { make_().Add(row); }
  bool KeepGoing() override { return make_().KeepGoing(); }
  void Finished(int found, bool stopped) override { make_().Finished(found, stopped); }

 private:
  std::function<FindDialog&()> make_;
};

class LazyVersions : public VersionsDialog {
 public:
  explicit LazyVersions(std::function<VersionsDialog&()> make) : make_(std::move(make)) {}
  std::optional<int> ChooseVersion(const VersionsDialogTexts& texts, const std::vector<VersionRow>& rows,
                                   const std::function<std::string(int)>& preview) override {
    return make_().ChooseVersion(texts, rows, preview);
  }

 private:
  std::function<VersionsDialog&()> make_;
};

}  // namespace

// Files dropped anywhere on the window are the window's: the editor would
// paste their addresses as text, the grid's cell editor too. Other drags
// (text moved within the note) stay with the widget under the pointer.
class FileDropCatcher : public QObject {
 public:
  explicit FileDropCatcher(MainWindow& window) : QObject(&window), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!HasLocalFile(drop->mimeData())) return false;
    if (type == QEvent::Drop) window_.TakeDroppedFiles(drop);
    else drop->acceptProposedAction();
    return true;
  }

 private:
  MainWindow& window_;
};

MainWindow::MainWindow(Dialogs* dialogs, FileSystem* files, SettingsBackend* settings) {
  LoadResources();
  setObjectName("TForm1");
  setWindowTitle(QStringLiteral("Kelpmark"));
  resize(760, 560);

  if (!files) {
    ownFiles_ = std::make_unique<PosixFileSystem>();
    files = ownFiles_.get();
  }
  files_ = files;
  if (!dialogs) {
    ownDialogs_ = std::make_unique<QtDialogs>(this);
    dialogs = ownDialogs_.get();
  }

  categoryBox_ = new CategoryCombo(this);
  categoryBox_->setObjectName("Categories");
  categoryBox_->setEditable(false);
  categoryBox_->setMaxVisibleItems(18);
  categoryBox_->setMinimumContentsLength(14);
  // Its own light fill, so its own dark text: a dark desktop palette would
  // give white on cream. A palette, not a style sheet: the first sheet costs
  // the start-up several milliseconds.
  QPalette cream = categoryBox_->palette();
  for (QPalette::ColorRole fill : {QPalette::Button, QPalette::Base, QPalette::Window})
    cream.setColor(fill, QColor(255, 255, 246));
  for (QPalette::ColorRole text : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
    cream.setColor(text, Qt::black);
  categoryBox_->setPalette(cream);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  tabs_ = new TabStrip(TabStrip::Shape::North, central);
  tabs_->setObjectName("TabControl1");
  editor_ = new NoteEditor(central);
  grid_ = new TableGrid(central);
  grid_->hide();
  subtabs_ = new TabStrip(TabStrip::Shape::South, central);
  subtabs_->setObjectName("TabControl2");
  subtabs_->setHatched(true);
  subtabs_->setTabHeight(18);
  subtabs_->hide();
  layout->addWidget(tabs_);
  layout->addWidget(editor_, 1);
  layout->addWidget(grid_, 1);
  layout->addWidget(subtabs_);
  setCentralWidget(central);

  pictureCache_ = std::make_unique<ButtonPictureCache>(ButtonPictureCache::FolderOfThisUser());
  commandWidgets_ = new CommandWidgets(this, categoryBox_, pictureCache_.get());
  tabDialogs_ = std::make_unique<QtTabDialogs>(this);
  trash_ = std::make_unique<FreedesktopTrash>(FreedesktopTrash::ForThisProcess(IsOwnTrashedName));
  progress_ = std::make_unique<QtProgress>(this);
  // A printout is in the editor's font.
  printer_ = std::make_unique<QtPrinter>([this] { return FontOf(*editor_); }, this);
  printDialogs_ = std::make_unique<QtPrintDialogs>(this, *printer_);
  printer_->SetDestinationChooser([this] { return printDialogs_->RunPrinterSetup(); });

  clipboard_ = std::make_unique<QtClipboard>();
  shell_ = std::make_unique<QtShell>();
  findPort_ = std::make_unique<LazyFind>([this]() -> FindDialog& { return Find(); });
  versionsPort_ = std::make_unique<LazyVersions>([this]() -> VersionsDialog& { return Versions(); });
  clock_ = std::make_unique<QtClock>();
  regional_ = std::make_unique<QtRegional>();
  fileDialogs_ = std::make_unique<QtFileDialogs>(this);
  passwords_ = std::make_unique<QtPasswordPrompt>(this);
  colours_ = std::make_unique<QtColourDialog>(this);
  fonts_ = std::make_unique<QtFontDialog>(this);
  if (!settings) {
    // Without a home folder there is nowhere to keep them: defaults, and a
    // store that refuses to write.
    ownSettings_ = std::make_unique<SettingsFile>(*files, ConfigHomeOfThisUser().value_or(std::string()));
    settings = ownSettings_.get();
  }
  images_ = new ImageView(central);
  images_->setObjectName("Panel1");
  images_->setContextMenuPolicy(Qt::CustomContextMenu);
  editor_->installEventFilter(this);
  grid_->installEventFilter(this);
  setAcceptDrops(true);
  folderWatch_ = new QtFolderWatch(editor_, this);
  copies_ = std::make_unique<QtCopiesView>(this);
  core_ = std::make_unique<WindowCore>(Ports{*files, *trash_, *dialogs, *editor_, *tabs_, *subtabs_, *this,
                                             *commandWidgets_, *this, *grid_, *tabDialogs_, *tabDialogs_,
                                             *clipboard_, *clock_, *regional_, *fileDialogs_, *passwords_, *images_,
                                             *colours_, *settings, *fonts_, *progress_,
                                             *printer_, *printDialogs_, *shell_, *findPort_, *versionsPort_,
                                             *folderWatch_, *copies_, worker_});
  connect(images_, &ImageView::pressed, this,
          [this](MouseButton b, int x, int y) { core_->OnPicturePressed(b, x, y); });
  connect(images_, &ImageView::moved, this, [this](int x, int y) { core_->OnPictureMoved(x, y); });
  connect(images_, &ImageView::released, this, [this](MouseButton b) { core_->OnPictureReleased(b); });
  connect(images_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    const QPoint global = images_->mapToGlobal(at);
    core_->OnPicturePopup(global.x(), global.y());
  });
  connect(editor_, &NoteEditor::pressed, this, [this] { core_->OnEditorPressed(); });
  commandWidgets_->Bind(core_->commands());
  if (auto state = StateHomeOfThisUser()) core_->SetKeptNotesFolder(*state + "/kelpmark");
  if (auto data = DataHomeOfThisUser()) core_->SetHistoryFolder(*data + "/kelpmark/history");

  // The grid takes the editor's place and font while a table is shown.
  grid_->SetCovered(editor_);
  grid_->setFont(editor_->font());
  grid_->SetEditHandler([this](int col, int row, const std::string& text) { core_->OnCellEdited(col, row, text); });
  grid_->SetPopupHandler([this](QPoint at) { core_->OnGridPopup(at.x(), at.y()); });

  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { core_->OnNoteEdited(); });
  connect(tabs_, &TabStrip::currentChanged, this, [this](int index) { core_->OnTabClicked(index); });
  connect(tabs_, &TabStrip::pressed, this, [this](Qt::MouseButton button, QPoint pos) {
    const MouseButton b = button == Qt::RightButton  ? MouseButton::Right
                          : button == Qt::LeftButton ? MouseButton::Left
                                                     : MouseButton::Middle;
    // Position within the window's client area, plus the window's screen
    // position: the popup opens just right of the pointer.
    const QPoint inWindow = tabs_->mapTo(this, pos);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    core_->OnTabStripPressed(b, inWindow.x(), inWindow.y(), origin.x(), origin.y());
  });
  // The lower strip has already selected the tab under the pointer.
  connect(subtabs_, &TabStrip::pressed, this, [this](Qt::MouseButton button, QPoint) {
    if (button == Qt::LeftButton) core_->OnSubtabStripPressed(MouseButton::Left);
  });
  connect(categoryBox_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { core_->OnCategoryChosen(index); });

  shortcuts_ = new ShortcutFilter(this, [this](const std::string& key) { return core_->OnKey(key); }, this);
  qApp->installEventFilter(shortcuts_);
  dropCatcher_ = new FileDropCatcher(*this);
  qApp->installEventFilter(dropCatcher_);
}

QtFindDialog& MainWindow::Find() {
  if (!findDialog_) {
    findDialog_ = new QtFindDialog(this);
    findDialog_->onFind = [this](const std::string& text, bool matchCase, bool wholeWord) {
      core_->OnFindInNotebook(text, {matchCase, wholeWord});
    };
    findDialog_->onRow = [this](int row) { core_->OnFoundRowChosen(row); };
  }
  return *findDialog_;
}

QtVersionsDialog& MainWindow::Versions() {
  if (!versionsDialog_) versionsDialog_ = new QtVersionsDialog(this);
  return *versionsDialog_;
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(shortcuts_);
  qApp->removeEventFilter(dropCatcher_);
  // The core holds references to the widgets; it goes first, and the grid
  // stops reading its cells and sending it edits.
  grid_->Detach();
  core_.reset();
}

bool MainWindow::PrepareStart() {
  if (started_) return false;
  started_ = true;
  core_->PrepareStart(files_->CurrentDir(), UserNotebookFolder(std::getenv("HOME")), namedFolder_);
  return true;
}

void MainWindow::ShowThenStart() {
  if (started_) return;
  editor_->HoldInput(true);
  // Settings first: they give the window its place and look before it is drawn.
  PrepareStart();
  if (!placeSet_) FitFirstSize();
  // Before the window is mapped, so the window manager frames it once.
  SetProgramIcon();
  show();
  commandWidgets_->LoadButtonPictures();
  QWindow* window = windowHandle();
  if (window && isVisible() && !isMinimized() && !window->isExposed()) {
    // The window manager takes a few milliseconds to map the window: a
    // small note is read meanwhile, so the first frame is the whole window
    // and nothing is drawn twice. A large one waits for the first frame,
    // which it would keep undrawn until it is in. A window that is never
    // exposed (minimised, in the tray) does not wait; nor does one whose
    // frame is slow.
    waitingForFrame_ = true;
    window->installEventFilter(this);
    if (core_->FirstNoteIsSmall()) OpenFirstNotebook();
    QTimer::singleShot(1000, this, [this] {
      WindowFramed();
      OpenFirstNotebook();
    });
  } else {
    QTimer::singleShot(0, this, [this] { OpenFirstNotebook(); });
  }
}

void MainWindow::Start() {
  if (PrepareStart()) OpenFirstNotebook();
}

void MainWindow::WindowFramed() {
  if (!waitingForFrame_) return;
  waitingForFrame_ = false;
  if (windowHandle()) windowHandle()->removeEventFilter(this);
  // The frame is known once the window is drawn.
  KeepOnScreen();
  if (notebookOpened_) RefreshPicturesSoon();
}

void MainWindow::RefreshPicturesSoon() {
  // The theme's own pictures once the note is in and the first frame drawn:
  // reading them takes milliseconds, which would hold up the exposure.
  QTimer::singleShot(0, commandWidgets_, [w = commandWidgets_] { w->RefreshButtonPictures(); });
}

void MainWindow::OpenFirstNotebook() {
  if (notebookOpened_) return;
  notebookOpened_ = true;
  SetProgramIcon();
  // Size the widgets now, so wrapped lines are counted at the width they will have.
  layout()->activate();
  centralWidget()->layout()->activate();
  core_->OpenFirstNotebook();
  // What opening changed (a strip shown, a bar's height) is laid out before
  // the frame: a move after it would draw the window a second time.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  editor_->HoldInput(false);
  if (!waitingForFrame_) RefreshPicturesSoon();
}

void MainWindow::SetCaption(const std::string& caption) { setWindowTitle(FromBytes(caption)); }

void MainWindow::ShowPopup(MenuId menu, int x, int y) {
  if (QMenu* m = commandWidgets_->Popup(QString::fromUtf8(MenuName(menu)))) m->popup(QPoint(x, y));
}

void MainWindow::ShowHelp(int) {
  if (!help_) {
    help_ = new QDialog(this);
    help_->setWindowTitle(QStringLiteral("Kelpmark Help"));
    help_->resize(560, 520);
    auto* browser = new QTextBrowser(help_);
    browser->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(help_);
    layout->addWidget(browser);
  }
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void MainWindow::ShowAbout() {
  // Made once, on first use, and kept.
  if (!about_) about_ = new AboutBox(*shell_, this);
  about_->ShowCentred(this);
}

void MainWindow::SetStayOnTop(bool onTop) {
  if (onTop == windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
  const bool shown = isVisible(), maximized = isMaximized(), minimized = isMinimized();
  QRect normal = (maximized || minimized) && normalGeometry().isValid() ? normalGeometry() : geometry();
  // A maximised window stays so; restored, it has the screen less 100 by 50.
  if (maximized && screen()) normal.setSize(screen()->size() - QSize(100, 50));
  // Changing a window flag hides the window and makes it anew, placed by its
  // old inner corner taken for the frame's: it would creep by the frame at
  // every change (and at every start). Its inner box is set again, and the
  // new window is made at its restored size, which the desktop keeps for
  // when it is restored.
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  setGeometry(normal);
  if (!shown) return;
  if (maximized) showMaximized();
  else if (minimized) showMinimized();
  else show();
}

void MainWindow::SetVerticalBarLeft(bool left) {
  if (QToolBar* bar = commandWidgets_->Bar(QString::fromUtf8(MenuName(MenuId::VerticalBar))))
    addToolBar(left ? Qt::LeftToolBarArea : Qt::RightToolBarArea, bar);
}

void MainWindow::SetTrayActive(bool active) {
  trayActive_ = active;
  // Without a notification area the icon could never be clicked: the
  // window then only minimises, so it can always be found again.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  if (!tray_) {
    SetProgramIcon();
    tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    tray_->setToolTip(QStringLiteral("Kelpmark"));
    tray_->setContextMenu(commandWidgets_->Popup(QString::fromUtf8(MenuName(MenuId::TrayPopup))));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
      if (why == QSystemTrayIcon::Trigger) core_->commands().Run(CommandId::RestoreFromTray);
    });
  }
  // Shown only while minimised.
  tray_->setVisible(active && isMinimized());
  if (!active && isMinimized() && !isVisible()) showMinimized();
}

WindowPlace MainWindow::Place() const {
  // The size a maximised window comes back to, not the screen's.
  // The inner area on both ways: window managers disagree on frame sizes,
  // and a frame counted one way and set the other makes a window creep.
  const QRect normal = (isMaximized() || isMinimized()) && normalGeometry().isValid() ? normalGeometry() : geometry();
  return {normal.left(), normal.top(), normal.width(), normal.height(), isMinimized() || !isVisible(),
          isMaximized()};
}

void MainWindow::FitFirstSize() {
  QScreen* s = screen();
  if (!s) return;
  const ScreenBox fitted = FitOnScreen({0, 0, width(), height()}, FrameOrGuess(*this), BoxOf(s->availableGeometry()));
  resize(fitted.width, fitted.height);
}

void MainWindow::KeepOnScreen() {
  // The stored place is fitted again, now with the real frame: the guess
  // of it may have moved the window more than needed.
  const QRect stored = std::exchange(storedPlace_, QRect());
  if (!isVisible() || isMinimized() || isMaximized() || isFullScreen() || !screen()) return;
  const ScreenBox fitted =
      FitOnScreen(BoxOf(stored.isValid() ? stored : geometry()), FrameOf(*this), BoxOf(screen()->availableGeometry()));
  if (!(fitted == BoxOf(geometry()))) setGeometry(RectOf(fitted));
}

void MainWindow::SetPlace(const WindowPlace& place) {
  placeSet_ = true;
  if (!place.placed) {
    // Only minimised or maximised is known: from the first size.
    FitFirstSize();
    ShowState(place);
    return;
  }
  QRect wanted(place.left, place.top, std::max(place.width, 200), std::max(place.height, 150));
  // A place on a screen that is gone (a monitor unplugged) would leave the
  // window where nobody can reach it: it then comes up on the main screen.
  QScreen* home = nullptr;
  for (QScreen* s : QGuiApplication::screens())
    if (!home && s->availableGeometry().intersects(wanted)) home = s;
  if (!home && (home = QGuiApplication::primaryScreen()))
    wanted.moveTopLeft(home->availableGeometry().topLeft() + QPoint(20, 20));
  // Nor is a window larger than its screen any use, or one over its edge:
  // its edges could not be reached. Until it has a frame, one that must be
  // moved in anyway makes room for a guessed frame, so that its first frame
  // is on the screen already.
  storedPlace_ = wanted;
  if (home) {
    const ScreenBox area = BoxOf(home->availableGeometry());
    if (!(FitOnScreen(BoxOf(wanted), FrameOf(*this), area) == BoxOf(wanted)))
      wanted = RectOf(FitOnScreen(BoxOf(wanted), FrameOrGuess(*this), area));
  }
  setGeometry(wanted);
  ShowState(place);
}

void MainWindow::ShowState(const WindowPlace& place) {
  if (place.maximized) {
    if (QScreen* s = screen()) resize(s->size() - QSize(100, 50));
    showMaximized();
  } else if (place.minimized) {
    showMinimized();
  }
}

void MainWindow::CallSoon(SoonSlot slot, int ms, std::function<void()> fn) {
  Soon& soon = soon_[static_cast<size_t>(slot)];
  soon.call = std::move(fn);
  if (!soon.timer) {
    soon.timer = new QTimer(this);
    soon.timer->setSingleShot(true);
    connect(soon.timer, &QTimer::timeout, this, [&soon] {
      if (auto fn = std::move(soon.call)) fn();
    });
  }
  soon.timer->start(ms);
}

void MainWindow::CallOnWindowThread(std::function<void()> fn) {
  // Queued: runs from this window's event loop, whichever thread posts it.
  QMetaObject::invokeMethod(this, [fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
}

void MainWindow::ShowNotice(const std::string& text) {
  // Made on first need, so a window that never has a notice keeps its room.
  if (text.empty()) {
    if (notice_) statusBar()->hide();
    return;
  }
  if (!notice_) {
    notice_ = new QLabel(statusBar());
    notice_->setObjectName("notice");
    notice_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(notice_, 1);
  }
  notice_->setText(FromBytes(text));
  // A narrow window cuts the line; the whole of it is a hover away.
  notice_->setToolTip(notice_->text());
  statusBar()->show();
}

void MainWindow::SetToolkitLanguage(const std::string& code) {
  // Qt's own texts (standard buttons, file dialogs) from its translations,
  // so they speak the language of the menus; English when there are none.
  toolkitTexts_.reset();
  if (code.empty()) return;
  auto texts = std::make_unique<QTranslator>();
  if (!texts->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(texts.get());
  toolkitTexts_ = std::move(texts);
}

void MainWindow::ShowWelcome(const WelcomeTexts& texts) {
  // Made on first need: most starts never show it.
  if (!welcome_) {
    welcome_ = new WelcomeBar(centralWidget());
    static_cast<QBoxLayout*>(centralWidget()->layout())->insertWidget(0, welcome_);
    connect(welcome_, &WelcomeBar::sampleChosen, this, [this] { core_->OnWelcomeSampleChosen(); });
    connect(welcome_, &WelcomeBar::helpChosen, this, [this] { core_->OnWelcomeHelpChosen(); });
    connect(welcome_, &WelcomeBar::closeChosen, this, [this] {
      core_->OnWelcomeClosed();
      editor_->setFocus();
    });
  }
  welcome_->SetTexts(FromBytes(texts.message), FromBytes(texts.sample), FromBytes(texts.help), FromBytes(texts.close));
  welcome_->show();
}

void MainWindow::HideWelcome() {
  if (welcome_) welcome_->hide();
}

void MainWindow::RestoreWindow() {
  if (tray_) tray_->hide();
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !tray_ || !trayActive_) return;
  if (isMinimized()) {
    // The task-bar button goes; the icon takes its place.
    tray_->show();
    QTimer::singleShot(0, this, [this] {
      if (isMinimized()) hide();
    });
  }
}

void MainWindow::SetBarTexture(bool on) {
  // A 33 by 25 tile of our own, light waves on sand, repeated. A palette
  // brush would not do: the style takes only its colour, which is black.
  const QString sheet =
      on ? QStringLiteral("QToolBar { border: none; background-image: url(:/texture.png); }") : QString();
  for (const MenuId id : {MenuId::ToolBar, MenuId::ToolBar1, MenuId::VerticalBar})
    if (QToolBar* bar = commandWidgets_->Bar(QString::fromUtf8(MenuName(id)))) bar->setStyleSheet(sheet);
}

void MainWindow::SetHandCursors(bool bars, bool upperTabs, bool lowerTabs) {
  for (const MenuId id : {MenuId::ToolBar, MenuId::ToolBar1, MenuId::VerticalBar})
    if (QToolBar* bar = commandWidgets_->Bar(QString::fromUtf8(MenuName(id))))
      for (QWidget* w : bar->findChildren<QToolButton*>()) w->setCursor(bars ? Qt::PointingHandCursor : Qt::ArrowCursor);
  tabs_->setHandCursor(upperTabs);
  subtabs_->setHandCursor(lowerTabs);
}

bool MainWindow::ShiftHeld() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

void MainWindow::Quit() {
  quitting_ = true;
  close();
  qApp->quit();
}

void MainWindow::SetItems(const std::vector<std::string>& items) {
  QSignalBlocker block(categoryBox_);
  categoryBox_->clear();
  for (const auto& item : items) categoryBox_->addItem(FromBytes(item));
}

void MainWindow::Select(int index) {
  QSignalBlocker block(categoryBox_);
  categoryBox_->setCurrentIndex(index);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (quitting_ || core_->OnCloseRequested(!unattended_)) event->accept();
  else event->ignore();
}

void MainWindow::CloseUnattended() {
  unattended_ = true;
  close();
  unattended_ = false;
}

void MainWindow::PlaceImageSurface() {
  QWidget* view = grid_->isVisible() ? static_cast<QWidget*>(grid_) : static_cast<QWidget*>(editor_);
  if (images_->geometry() == view->geometry()) return;
  images_->setGeometry(view->geometry());
  images_->raise();
  // A shown picture is centred again in its new room.
  if (core_) core_->OnPictureRoomResized();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Qt paints the frame while it handles the exposure; a large first note
  // is read after it, so the window shows at once.
  if (watched == windowHandle() && event->type() == QEvent::Expose && waitingForFrame_) {
    WindowFramed();
    if (!notebookOpened_) QTimer::singleShot(0, this, [this] { OpenFirstNotebook(); });
  }
  if ((watched == editor_ || watched == grid_) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
    PlaceImageSurface();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) { TakeDroppedFiles(event); }

void MainWindow::TakeDroppedFiles(QDropEvent* event) {
  // File managers hand over text/uri-list; only the first file is taken.
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  event->acceptProposedAction();
  if (!urls.front().isLocalFile()) {
    core_->OnRemoteFileDropped(urls.front().toDisplayString().toStdString());
    return;
  }
  core_->OnFilesDropped({LocalPathBytes(urls.front())});
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  core_->OnResize();
}

}  // namespace kelp::gui
