#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>

namespace kelp::gui {

QIcon ProgramIcon() {
  QIcon icon;
  for (int i = 0; i < kProgramIconCount; ++i) {
    const IconPixels& p = kProgramIcons[i];
    // The image only looks at the compiled-in pixels; the pixmap copies them.
    const QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, qsizetype(p.width) * 4,
                       QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace kelp::gui
