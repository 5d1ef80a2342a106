/*
 * Holds the one table of settings and the record of their values, and moves that record to and
 * from a store. ReadSettingsRecord starts from the table's defaults and lays the stored texts over
 * them; WriteSettingsRecord turns each value back into text and hands all of them over in one
 * call. The table and the record's values are both indexed by the SettingId's number, so the order
 * of the rows matters, and static_asserts check it when compiling.
 */
#include "settings/SettingsTable.h"

#include <iterator>
#include <stdexcept>

#include "ports/SettingsBackend.h"
#include "text/Integer.h"

namespace kelp {

namespace {

using K = SettingKind;
using S = SettingId;

// After the key and the kind come the default number, the default text, whether the start folder
// is the default instead, and the least and greatest number accepted on reading. The keys are the
// names used in the store: under a changed key, a value saved earlier is no longer found.
constexpr SettingRow kRows[] = {
    {S::WrapLines, "WrapLines", K::YesNo, 0, ""},
    {S::ShowMenu, "ShowMenu", K::YesNo, 1, ""},
    {S::ShowToolbar, "ShowToolbar", K::YesNo, 1, ""},
    {S::Multilinetabs, "Multilinetabs", K::YesNo, 1, ""},
    {S::StayonTop, "StayonTop", K::YesNo, 0, ""},
    {S::FontSize, "FontSize", K::Integer, 8, ""},
    {S::FontName, "FontName", K::Text, 0, "MS Sans Serif"},
    {S::FontColor, "FontColor", K::Colour, kWindowTextColour, ""},
    {S::FormHeight, "FormHeight", K::Integer, 350, ""},
    {S::FormWidth, "FormWidth", K::Integer, 530, ""},
    {S::FormTop, "FormTop", K::Integer, 20, ""},
    {S::FormLeft, "FormLeft", K::Integer, 20, ""},
    {S::WindowMin, "WindowMin", K::YesNo, 0, ""},
    {S::WindowMax, "WindowMax", K::YesNo, 0, ""},
    {S::LastUsedCategory, "LastUsedCategory", K::Integer, 0, ""},
    {S::LastUsedTab, "LastUsedTab", K::Integer, 0, ""},
    {S::Color, "Color", K::Colour, kWindowColour, ""},
    {S::SameColor, "SameColor", K::YesNo, 1, ""},
    {S::TBarHandPoint, "TBarHandPoint", K::YesNo, 0, ""},
    {S::UpTabsHandPoint, "UpTabsHandPoint", K::YesNo, 0, ""},
    {S::BotTabsHandPoint, "BotTabsHandPoint", K::YesNo, 1, ""},
    {S::DblClkMail, "DblClkMail", K::YesNo, 1, ""},
    {S::ShowGoodies, "ShowGoodies", K::YesNo, 0, ""},
    {S::LeftGoodies, "LeftGoodies", K::YesNo, 1, ""},
    {S::TableVLines, "TableVLines", K::YesNo, 0, ""},
    {S::TableHLines, "TableHLines", K::YesNo, 1, ""},
    {S::CoolTexture, "CoolTexture", K::YesNo, 0, ""},
    {S::ImageBackColor, "ImageBackColor", K::Colour, PlainColour(0, 0, 0), ""},
    {S::WorkingDir, "WorkingDir", K::Text, 0, "", true},
    {S::LastWorkingDir1, "LastWorkingDir1", K::Text, 0, ""},
    {S::LastWorkingDir2, "LastWorkingDir2", K::Text, 0, ""},
    {S::LastWorkingDir3, "LastWorkingDir3", K::Text, 0, ""},
    {S::CharactersOnSubtabs, "charactersOnSubtabs", K::Integer, 8, "", false, 2, 20},
    {S::ShowSubtabsOnNote, "ShowSubtabsOnNote", K::YesNo, 1, ""},
    {S::ShowSubtabsOnTable, "ShowSubtabsOnTable", K::YesNo, 1, ""},
    {S::LockTabs, "LockTabs", K::YesNo, 0, ""},
    {S::LockText, "LockText", K::YesNo, 0, ""},
    {S::MinTray, "MinTray", K::YesNo, 1, ""},
    {S::Language, "Language", K::Text, 0, "built_in"},
    // The scrambling's mixing mask: kept here rather than built in, so a
    // notebook scrambled under another value can still be read back.
    {S::KeyMask, "KeyMask", K::Integer, 2, "", false, 1, 255},
    // Our own: the first start's offer of the sample and the help was
    // answered (or the user had notes already), so it is not made again.
    {S::WelcomeDone, "WelcomeDone", K::YesNo, 0, ""},
    // Our own: the most the earlier versions of one notebook's notes take.
    {S::HistoryLimitMB, "HistoryLimitMB", K::Integer, 200, "", false, 1, 1000000},
    // Our own: the shown note is written a moment after typing pauses.
    {S::SaveWhileTyping, "SaveWhileTyping", K::YesNo, 1, ""},
};
// Together with the order check below, this lets an id serve directly as an index. A new SettingId
// needs its row at the same position.
static_assert(std::size(kRows) == kSettingCount);

constexpr bool RowsInIdOrder() {
  for (size_t i = 0; i < std::size(kRows); ++i)
    if (static_cast<size_t>(kRows[i].id) != i) return false;
  return true;
}
static_assert(RowsInIdOrder(), "row i of the settings table must be SettingId i");

}  // namespace

std::span<const SettingRow> SettingsTable() { return kRows; }

// The id is not range-checked here, so it must be a real SettingId; At makes that check for the
// typed accessors.
const SettingRow& RowOf(SettingId id) { return kRows[static_cast<size_t>(id)]; }

std::optional<int32_t> ParseSettingInteger(std::string_view text) {
  // Blanks are skipped only to find a "0x" prefix. " 0x1F" is passed on as "$1F", while anything
  // else goes to ParseInteger unchanged, its blanks included.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string_view rest = text.substr(i);
  // "0x" alone is not a number: it needs a digit after it.
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    return ParseInteger("$" + std::string(rest.substr(2)));
  return ParseInteger(text);
}

// The values must have their full size before the loop, since ResetToDefault writes into them by
// index.
SettingsRecord::SettingsRecord(std::string startFolder) : startFolder_(std::move(startFolder)), values_(kSettingCount) {
  for (const auto& row : kRows) ResetToDefault(row.id);
}

void SettingsRecord::ResetToDefault(SettingId id) {
  const SettingRow& row = RowOf(id);
  Value& v = values_[static_cast<size_t>(id)];
  v.number = row.defaultNumber;
  // Number and text are both set whatever the kind; the accessors then read just the one that
  // belongs to it.
  v.text = row.defaultIsStartFolder ? startFolder_ : std::string(row.defaultText);
}

SettingsRecord::Value& SettingsRecord::At(SettingId id, SettingKind a, SettingKind b) {
  // Casting const away is allowed because this overload runs on a non-const record. The checks
  // thus exist once, in the const version.
  return const_cast<Value&>(static_cast<const SettingsRecord&>(*this).At(id, a, b));
}

// Using a setting as the wrong kind is a programming error and throws logic_error, rather than
// returning the unused half of the value. Accessors for a single kind pass it twice.
const SettingsRecord::Value& SettingsRecord::At(SettingId id, SettingKind a, SettingKind b) const {
  const auto i = static_cast<size_t>(id);
  // This must come before kRows is indexed below.
  if (i >= kSettingCount) throw std::logic_error("no such setting");
  const SettingRow& row = kRows[i];
  if (row.kind != a && row.kind != b) throw std::logic_error("setting " + std::string(row.key) + " is of another kind");
  return values_[i];
}

bool SettingsRecord::YesNo(SettingId id) const { return At(id, K::YesNo, K::YesNo).number != 0; }
void SettingsRecord::SetYesNo(SettingId id, bool yes) { At(id, K::YesNo, K::YesNo).number = yes ? 1 : 0; }
int32_t SettingsRecord::Integer(SettingId id) const { return At(id, K::Integer, K::Integer).number; }
void SettingsRecord::SetInteger(SettingId id, int32_t value) { At(id, K::Integer, K::Integer).number = value; }
int32_t SettingsRecord::Colour(SettingId id) const { return At(id, K::Colour, K::Colour).number; }
void SettingsRecord::SetColour(SettingId id, int32_t colour) { At(id, K::Colour, K::Colour).number = colour; }
const std::string& SettingsRecord::Text(SettingId id) const { return At(id, K::Text, K::Text).text; }
void SettingsRecord::SetText(SettingId id, std::string text) { At(id, K::Text, K::Text).text = std::move(text); }

// The counterpart of ReadStored. Colours are written as signed decimal numbers, just like
// integers.
std::string SettingsRecord::Stored(SettingId id) const {
  const SettingRow& row = RowOf(id);
  const Value& v = values_[static_cast<size_t>(id)];
  switch (row.kind) {
    case K::YesNo: return v.number != 0 ? "1" : "0";
    case K::Integer:
    case K::Colour: return std::to_string(v.number);
    case K::Text: break;
  }
  return v.text;
}

void SettingsRecord::ReadStored(SettingId id, std::string_view stored) {
  const SettingRow& row = RowOf(id);
  Value& v = values_[static_cast<size_t>(id)];
  // Text is taken as it stands, even when empty; the row's limits concern numbers only.
  if (row.kind == K::Text) {
    v.text = std::string(stored);
    return;
  }
  // Text that is no number gives the default, while a number out of range moves to the nearest
  // limit: for charactersOnSubtabs "abc" gives 8, "50" gives 20 and "1" gives 2.
  const int32_t n = ParseSettingInteger(stored).value_or(row.defaultNumber);
  v.number = n < row.min ? row.min : n > row.max ? row.max : n;
  // Any value but 0 is yes; the record keeps yes as 1.
  if (row.kind == K::YesNo) v.number = v.number != 0 ? 1 : 0;
}

SettingsLoad ReadSettingsRecord(SettingsBackend& store, const std::string& startFolder) {
  // The record is complete from the start, so a missing or damaged value needs no handling below:
  // its default is already there.
  SettingsLoad load{SettingsRecord(startFolder), {}};
  const StoredSettings stored = store.ReadAll();
  load.unreadable = stored.Unreadable();
  for (const auto& row : kRows) {
    const StoredSetting value = stored.Find(row.key);
    switch (value.state) {
      case StoredSetting::State::Missing: break;
      case StoredSetting::State::Text:
        load.record.ReadStored(row.id, value.text);
        // Set only for a value that came as text. One that is not text keeps its default, stays
        // unmarked and adds a message.
        load.stored[static_cast<size_t>(row.id)] = true;
        break;
      case StoredSetting::State::NotText:
        load.messages.push_back("Invalid data type for '" + std::string(row.key) + "'");
        break;
    }
  }
  return load;
}

std::optional<std::string> WriteSettingsRecord(const SettingsRecord& record, SettingsBackend& store) {
  std::vector<SettingValue> values;
  values.reserve(kSettingCount);
  // Every row is written, defaults included, so after a save a changed default in the table no
  // longer affects that store.
  for (const auto& row : kRows) values.push_back({row.key, record.Stored(row.id)});
  try {
    store.WriteAll(values);
  } catch (const SettingsWriteError& e) {
    // The failure is returned as text and nullopt means success; exceptions of other types pass
    // through to the caller.
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace kelp
