#pragma once
// The editor's font, and the desktop's font chooser.
#include <cstdint>
#include <optional>
#include <string>

namespace kelp {

struct FontSpec {
  std::string name;
  int points = 10;
  std::uint32_t colour = 0;  // 0x00BBGGRR, or a system colour (0x80000000 + index)
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

class FontDialog {
 public:
  virtual ~FontDialog() = default;
  // Starts at `font`; nullopt on Cancel.
  virtual std::optional<FontSpec> ChooseFont(const FontSpec& font) = 0;
};

}  // namespace kelp
