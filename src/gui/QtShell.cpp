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
  // This very program, with the folder named: a start without one would
  // open the notebook the user had open last.
  const QString path = QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size()));
  return QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--"), path}, path);
}

}  // namespace kelp::gui
