#pragma once
// The last pictures decoded, kept within a memory budget: going back to an
// image subtab shows the picture without reading or decoding it again. A
// picture is found by its path and by the stamp of the file it came from,
// so a file changed or replaced since is decoded afresh.
#include <sys/stat.h>

#include <QImage>
#include <cstdint>
#include <list>
#include <optional>
#include <string>

namespace kelp::gui {

// What tells one version of a file from another without reading it.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp StampOf(const struct stat& st);

class PictureCache {
 public:
  explicit PictureCache(std::int64_t budgetBytes) : budget_(budgetBytes) {}

  // The picture kept for this path, if it was kept from this very file.
  // A stale one (the file has changed) is dropped.
  std::optional<QImage> Find(const std::string& path, const FileStamp& stamp);
  // Keeps the picture as the most recent, dropping the least recent ones
  // beyond the budget; one larger than the whole budget is not kept.
  void Keep(const std::string& path, const FileStamp& stamp, const QImage& image);

  std::int64_t HeldBytes() const { return held_; }
  int Count() const { return static_cast<int>(entries_.size()); }

  // The one cache of the process's image surfaces: 256 MB, about five
  // 12-megapixel photos.
  static PictureCache& Shared();

 private:
  struct Entry {
    std::string path;
    FileStamp stamp;
    QImage image;
  };
  std::list<Entry>::iterator Locate(const std::string& path);
  void Drop(std::list<Entry>::iterator it);

  std::int64_t budget_;
  std::int64_t held_ = 0;
  std::list<Entry> entries_;  // the most recently used first
};

}  // namespace kelp::gui
