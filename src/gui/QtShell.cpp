#include "QtShell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kelp::gui {

void QtShell::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                                 QUrl::TolerantMode));
}

bool QtShell::OpenNotebookWindow(const std::string& folder) {
  // This very program, no arguments: the notebook is its current folder.
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {},
                                 QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size())));
}

}  // namespace kelp::gui
