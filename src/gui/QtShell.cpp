#include "QtShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace kelp::gui {

void QtShell::OpenUrl(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())),
                                 QUrl::TolerantMode));
}

}  // namespace kelp::gui
