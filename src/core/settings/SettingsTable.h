#pragma once
// Every per-user setting, in one table: the key it is stored under, its kind,
// its default, in the order LoadSettings reads them and SaveSettings writes
// them. The record holds one value per setting; the store (SettingsBackend)
// keeps each value as a text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

class SettingsBackend;

enum class SettingId {
  WrapLines,
  ShowMenu,
  ShowToolbar,
  Multilinetabs,
  StayonTop,
  FontSize,
  FontName,
  FontColor,
  FormHeight,
  FormWidth,
  FormTop,
  FormLeft,
  WindowMin,
  WindowMax,
  LastUsedCategory,
  LastUsedTab,
  Color,
  SameColor,
  TBarHandPoint,
  UpTabsHandPoint,
  BotTabsHandPoint,
  DblClkMail,
  ShowGoodies,
  LeftGoodies,
  TableVLines,
  TableHLines,
  CoolTexture,
  ImageBackColor,
  WorkingDir,
  LastWorkingDir1,
  LastWorkingDir2,
  LastWorkingDir3,
  CharactersOnSubtabs,
  ShowSubtabsOnNote,
  ShowSubtabsOnTable,
  LockTabs,
  LockText,
  MinTray,
  Language,
  KeyMask,
  WelcomeDone,
  HistoryLimitMB,
  SaveWhileTyping,
  Count
};

inline constexpr size_t kSettingCount = static_cast<size_t>(SettingId::Count);

// How a value is read from its stored text. Yes/no is stored as "1" or "0"
// and read as an integer, any value but 0 meaning yes; integers and colours
// are stored as decimal text; a text is stored as it is.
enum class SettingKind { YesNo, Integer, Colour, Text };

struct SettingRow {
  SettingId id;
  std::string_view key;  // the value's name in the store
  SettingKind kind;
  int32_t defaultNumber;         // yes/no (1 or 0), integer, colour
  std::string_view defaultText;  // text
  // WorkingDir: the default is the folder current at start-up.
  bool defaultIsStartFolder = false;
  // An integer read outside this range is clamped into it.
  int32_t min = INT32_MIN;
  int32_t max = INT32_MAX;
};

// The rows in reading (and writing) order; row i has id i.
std::span<const SettingRow> SettingsTable();
const SettingRow& RowOf(SettingId id);

// Colours are kept as the Windows colour integer: a plain colour is
// 0x00BBGGRR (red in the low byte), a system colour is 0x80000000 plus the
// system colour's index (5 the window background, 8 the window text). The
// colour dialogs give plain colours; system colours appear only as defaults.
constexpr int32_t PlainColour(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}
constexpr int32_t SystemColour(int index) {
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}
constexpr bool IsSystemColour(int32_t colour) { return (static_cast<uint32_t>(colour) >> 24) == 0x80; }
constexpr int SystemColourIndex(int32_t colour) { return static_cast<int>(colour & 0xFF); }
constexpr uint8_t RedOf(int32_t colour) { return static_cast<uint8_t>(colour & 0xFF); }
constexpr uint8_t GreenOf(int32_t colour) { return static_cast<uint8_t>((colour >> 8) & 0xFF); }
constexpr uint8_t BlueOf(int32_t colour) { return static_cast<uint8_t>((colour >> 16) & 0xFF); }
inline constexpr int32_t kWindowColour = SystemColour(5);      // -2147483643
inline constexpr int32_t kWindowTextColour = SystemColour(8);  // -2147483640

// A stored text read as a setting's integer: ParseInteger's rule ("$" hex,
// sign, decimal, leading spaces), and also "0x" or "0X" followed by hex
// digits. Nothing when it is not an integer.
std::optional<int32_t> ParseSettingInteger(std::string_view text);

// One value per setting. The getters and setters check the setting's kind:
// asking a text setting for a number is a programming error (logic_error).
class SettingsRecord {
 public:
  // Every value at its default; WorkingDir's default is startFolder.
  explicit SettingsRecord(std::string startFolder = {});

  bool YesNo(SettingId id) const;
  void SetYesNo(SettingId id, bool yes);
  int32_t Integer(SettingId id) const;
  void SetInteger(SettingId id, int32_t value);
  int32_t Colour(SettingId id) const;
  void SetColour(SettingId id, int32_t colour);
  const std::string& Text(SettingId id) const;
  void SetText(SettingId id, std::string text);

  // The value as the store keeps it: "1" / "0", decimal text, or the text.
  std::string Stored(SettingId id) const;
  // Takes a stored text by the row's rules; a number that cannot be read
  // gives the default.
  void ReadStored(SettingId id, std::string_view stored);
  void ResetToDefault(SettingId id);

  bool operator==(const SettingsRecord&) const = default;

 private:
  struct Value {
    int32_t number = 0;
    std::string text;
    bool operator==(const Value&) const = default;
  };
  Value& At(SettingId id, SettingKind a, SettingKind b);
  const Value& At(SettingId id, SettingKind a, SettingKind b) const;

  std::string startFolder_;
  std::vector<Value> values_;
};

struct SettingsLoad {
  SettingsRecord record;
  // "Invalid data type for '<key>'" for each value that is stored but not as
  // a text, in reading order. Such a value keeps its default and the reading
  // goes on, so the window starts consistent; show them in one box, joined
  // by "\r".
  std::vector<std::string> messages;
  // The store is there but could not be read: why (every value is then at
  // its default, and the store must not be written over with them).
  std::optional<std::string> unreadable = {};
  // Whether the store held the setting as a text (else it has its default).
  bool Has(SettingId id) const { return stored[static_cast<size_t>(id)]; }
  // Whether an owner takes the value: at a start only what the store held
  // (what it did not hold keeps the state before, the table's defaults);
  // before any store is read, every default. Values the desktop decides
  // unless stored (the font, the window's place) ask Has instead.
  bool Takes(SettingId id) const { return defaultsOnly || Has(id); }
  bool stored[kSettingCount] = {};
  bool defaultsOnly = false;
};

// One load: every value from the store by its row's rules, missing ones at
// their defaults. Never throws for a damaged store.
SettingsLoad ReadSettingsRecord(SettingsBackend& store, const std::string& startFolder);

// One save: the values in the table's order. Nothing when all were written,
// else the message to show; the store then holds what it held before.
std::optional<std::string> WriteSettingsRecord(const SettingsRecord& record, SettingsBackend& store);

}  // namespace kelp
