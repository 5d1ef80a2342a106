// The journal fuzz target's property over its seeds and over mutations of
// them made here, so every test run checks it even without the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../../fuzz/JournalCheck.h"
#include "Fakes.h"

using namespace kelp;

TEST(JournalFuzzSeeds, NoJournalReachesOutsideItsFolder) {
  test::TempDir box;
  std::vector<std::string> seeds;
  for (const auto& e : std::filesystem::directory_iterator(KELPMARK_FUZZ_CORPUS "/journal"))
    seeds.push_back(fuzz::Slurp(e.path()));
  // Without this check an empty corpus folder would skip the loop below, and the test would pass
  // having checked no journal at all.
  ASSERT_FALSE(seeds.empty());
  std::mt19937 random(20270102);
  const std::string pieces[] = {"../", "/", "%2F", "%2E%2E", "%00", "\n", " ", "0-0.txt", "categori", "tab0.tbs",
                                ".kelpmark-held-1-", " stray", "move ", "write ", "copy ", "held "};
  for (const auto& seed : seeds) {
    ASSERT_EQ(fuzz::CheckJournal(seed, box.path()), std::nullopt) << seed;
    for (int round = 0; round < 40; ++round) {
      std::string text = seed;
      for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
        // Taking a remainder by a size of 0 is undefined, so an empty text gets position 0, where
        // insert and erase are both still allowed.
        const size_t at = text.empty() ? 0 : random() % text.size();
        switch (random() % 3) {
          case 0: text.insert(at, pieces[random() % std::size(pieces)]); break;
          case 1: text.erase(at, 1 + random() % 6); break;
          // Flipping one of bits 0 to 6 leaves the top bit alone, so an ASCII byte stays ASCII:
          // '/' (0x2F) becomes '.' (0x2E) when bit 0 flips.
          default: text[at < text.size() ? at : 0] ^= static_cast<char>(1 << (random() % 7)); break;
        }
      }
      ASSERT_EQ(fuzz::CheckJournal(text, box.path()), std::nullopt) << text;
    }
  }
}
