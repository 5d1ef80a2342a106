// Reading a 27 MB settings file, nearly all of it keys of no setting (a
// tool gone wrong, other programs' files merged in), against a plain read
// of its bytes: the start waits for this read.
#include <cstdio>
#include <fstream>
#include <string>

#include "../tests/core/Fakes.h"
#include "BenchUtil.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"

using namespace kelp;

int main() {
  test::TempDir dir;
  PosixFileSystem fs;
  SettingsFile file(fs, dir.path());
  std::filesystem::create_directories(file.FolderPath());
  std::string bytes = "FormLeft=100\nFormTop=100\nFormWidth=700\nFormHeight=500\n";
  for (int i = 0; bytes.size() < 27'000'000; ++i)
    bytes += "UnknownKey" + std::to_string(i) + "=some value that nobody reads " + std::to_string(i) + "\n";
  bytes += "FontName=Last Of All\n";
  std::ofstream(file.FilePath(), std::ios::binary) << bytes;

  size_t size = 0;
  const double baseline = bench::MedianSeconds(5, [&] { size = bench::PosixRead(file.FilePath()).size(); });
  std::string font;
  const double read = bench::MedianSeconds(5, [&] { font = ReadSettingsRecord(file, "/").record.Text(SettingId::FontName); });
  if (font != "Last Of All" || size != bytes.size()) {
    std::fprintf(stderr, "the settings were not read whole\n");
    return 1;
  }
  std::printf("%-48s %9.1f ms   baseline (read the bytes)  %9.1f ms   ratio %.2f\n",
              "settings file of 27 MB, stray keys", read * 1000, baseline * 1000, read / baseline);
  return 0;
}
