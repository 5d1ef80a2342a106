#pragma once
// Note and list bytes <-> the QStrings that widgets show.
#include <QString>
#include <string>

#include "text/ByteEscape.h"

namespace kelp::gui {

inline QString FromBytes(const std::string& bytes) { return QString::fromUtf8(BytesToDisplayUtf8(bytes)); }

inline std::string ToBytes(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return DisplayUtf8ToBytes(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace kelp::gui
