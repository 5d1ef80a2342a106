#pragma once
// Note and list bytes <-> the QStrings that widgets show.
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

#include "text/ByteEscape.h"

namespace kelp::gui {

inline QString FromUtf8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

inline std::string_view View(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

// Valid UTF-8 with nothing to escape, the usual case, goes to Qt as it is.
inline QString FromBytes(std::string_view bytes) {
  return NeedsDisplayEscape(bytes) ? FromUtf8(BytesToDisplayUtf8(bytes)) : FromUtf8(bytes);
}

inline std::string ToBytes(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return HoldsEscapedBytes(View(utf8)) ? DisplayUtf8ToBytes(View(utf8)) : utf8.toStdString();
}

}  // namespace kelp::gui
