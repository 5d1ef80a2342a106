#pragma once
// Shared pieces of the GUI tests: scripted boxes, file helpers, and the main
// window opened on a folder.
#include <QDir>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QtTest>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "MainWindow.h"
#include "ports/Ports.h"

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
inline std::unique_ptr<MainWindow> OpenWindow(const QString& folder, Dialogs& dialogs, QSize size = {}) {
  QDir::setCurrent(folder);
  auto window = std::make_unique<MainWindow>(&dialogs);
  if (size.isValid()) window->resize(size);
  window->Start();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

}  // namespace kelp::gui::test
