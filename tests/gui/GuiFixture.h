#pragma once
// Shared pieces of the GUI tests: scripted boxes, file helpers, and the main
// window opened on a folder.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QSize>
#include <QStringList>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CommandWidgets.h"
#include "MainWindow.h"
#include "ports/Ports.h"
#include "ports/SettingsBackend.h"

namespace kelp::gui::test {

// Answers prompts and confirmations from queues (Cancel when they run dry)
// and records the errors shown.
class ScriptedDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::deque<bool> confirms;
  QStringList errors;

  std::optional<std::string> Prompt(const std::string&, const std::string&, const std::string&) override {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  void Info(const std::string&) override {}
  bool Confirm(const std::string&) override {
    if (confirms.empty()) return false;
    bool a = confirms.front();
    confirms.pop_front();
    return a;
  }
  void Error(const std::string& m) override { errors << QString::fromStdString(m); }
  // Choose: answered by a button's caption from `choices` (the safe button
  // when they run dry); the questions asked are kept.
  std::deque<std::string> choices;
  QStringList questions;
  int Choose(const std::string& m, const std::vector<std::string>& buttons, int safe) override {
    questions << QString::fromStdString(m);
    int pressed = safe;
    if (!choices.empty()) {
      for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == choices.front()) pressed = static_cast<int>(i);
      choices.pop_front();
    }
    return pressed;
  }
};

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The main window started on `folder`, shown and active; null when it never
// got on screen.
// Settings in memory, so one test's window leaves nothing for the next.
class MemorySettings : public SettingsBackend {
 public:
  StoredSettings ReadAll() override { return {}; }
  void WriteAll(std::span<const SettingValue>) override {}
};

inline SettingsBackend& TestSettings() {
  static MemorySettings settings;
  return settings;
}

inline std::unique_ptr<MainWindow> OpenWindow(const QString& folder, Dialogs& dialogs, QSize size = {}) {
  QDir::setCurrent(folder);
  auto window = std::make_unique<MainWindow>(&dialogs, nullptr, &TestSettings());
  if (size.isValid()) window->resize(size);
  window->Start();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

// Runs `answer` on the modal dialog once it is open. A failed check inside
// the timer only leaves the lambda: the dialog is then rejected, so the test
// fails instead of waiting for a dialog nobody closes.
inline void WhenModalOpens(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      QTest::qFail("no modal dialog is open", __FILE__, __LINE__);
      return;
    }
    answer(modal);
    if (QTest::currentTestFailed())
      if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->reject();
  });
}

// What the window tests share: a fresh notebook folder per test, scripted
// boxes, and the window's life cycle. Call Reset() from init() and
// TearDown() from cleanup().
class WindowFixture {
 public:
  ScriptedDialogs dialogs;
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<MainWindow> window;

  // Each test starts with a home and XDG folders of its own, empty: no
  // settings, picture cache or kept notes of an earlier test.
  void Reset() {
    window.reset();
    dir = std::make_unique<QTemporaryDir>();
    home_ = std::make_unique<QTemporaryDir>();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      const QString folder = home_->filePath(QString::fromLatin1(name));
      QDir().mkpath(folder);
      qputenv(name, QFile::encodeName(folder));
    }
    dialogs = ScriptedDialogs();
  }
  void TearDown() {
    window.reset();
    dir.reset();
    home_.reset();
  }
  // The test's own folder for HOME or an XDG_*_HOME variable.
  QString Home(const char* variable) const { return home_->filePath(QString::fromLatin1(variable)); }
  // What a user can do: the entry's action is in the window and enabled;
  // then it is triggered. False, with the reason, when it is not.
  [[nodiscard]] bool Trigger(const char* entry) {
    QAction* action = window ? window->CommandBar().Action(entry) : nullptr;
    if (!action) {
      qWarning("no action for the entry %s", entry);
      return false;
    }
    if (!action->isEnabled()) {
      qWarning("the entry %s is disabled", entry);
      return false;
    }
    action->trigger();
    return true;
  }
  QString Path(const QString& name) const { return dir->filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const { WriteFile(Path(name), bytes); }
  QByteArray Read(const QString& name) const { return ReadFile(Path(name)); }
  // Opens the window on the folder, shown and active; false when it never
  // got on screen.
  bool Open(QSize size = {}) {
    window = OpenWindow(dir->path(), dialogs, size);
    return window != nullptr;
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace kelp::gui::test
