// The floor of bench_gui_outside: the toolkit alone doing what a tab show
// does, in a window of the program's size: read the file, turn its bytes
// into text, hand it to the editor. Linked with Qt Widgets only, so its
// start loads no more than a bare Qt program does.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The files, one tab each; the first is shown at the start.
int main(int argc, char** argv) {
  const std::vector<std::string> files(argv + 1, argv + argc);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QMainWindow w;
  auto* central = new QWidget(&w);
  auto* layout = new QVBoxLayout(central);
  auto* tabs = new QTabBar(central);
  auto* editor = new QPlainTextEdit(central);
  layout->addWidget(tabs);
  layout->addWidget(editor);
  w.setCentralWidget(central);
  auto show = [&](int i) {
    if (i < 0 || i >= int(files.size())) return;
    const std::string bytes = ReadFile(files[size_t(i)]);
    editor->setPlainText(QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  };
  for (const std::string& f : files)
    tabs->addTab(QString::fromStdString(std::filesystem::path(f).filename().string()));
  show(0);
  QObject::connect(tabs, &QTabBar::currentChanged, show);
  auto step = [tabs](int by) {
    if (tabs->count() > 0) tabs->setCurrentIndex((tabs->currentIndex() + by + tabs->count()) % tabs->count());
  };
  auto* next = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Right")), &w);
  QObject::connect(next, &QShortcut::activated, [step] { step(1); });
  auto* prev = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Left")), &w);
  QObject::connect(prev, &QShortcut::activated, [step] { step(-1); });
  // Keys go to the text, as in an editor's window: else the tab bar, first
  // in the focus chain, takes them and a key typed draws nothing. The editor
  // would keep Ctrl+Left/Right for moving by words; here they switch tabs.
  editor->setFocus();
  struct TabKeys : QObject {
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::ShortcutOverride) return false;
      const auto* k = static_cast<QKeyEvent*>(e);
      return k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_Right || k->key() == Qt::Key_Left);
    }
  };
  editor->installEventFilter(new TabKeys(editor));
  w.resize(760, 560);
  w.move(100, 100);
  w.show();
  return app.exec();
}
