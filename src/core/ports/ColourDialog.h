#pragma once
// The desktop's colour chooser. Colours are 0x00BBGGRR, as the settings
// store them.
#include <array>
#include <cstdint>
#include <optional>

namespace kelp {

// The 16 custom colours the chooser offers, shared by every colour command.
using CustomColours = std::array<std::uint32_t, 16>;

class ColourDialog {
 public:
  virtual ~ColourDialog() = default;
  // Starts at `colour`; the custom colours are offered and come back as the
  // user left them. nullopt on Cancel.
  virtual std::optional<std::uint32_t> ChooseColour(std::uint32_t colour, CustomColours& custom) = 0;
};

}  // namespace kelp
