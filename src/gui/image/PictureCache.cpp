/*
 * Keeps decoded pictures in a list ordered by last use: a hit moves to the front, eviction takes
 * from the back, and held_ stays the byte sum of the listed images.
 */
#include "image/PictureCache.h"

#include <algorithm>

namespace kelp::gui {

FileStamp StampOf(const struct stat& st) {
  auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
  return {st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

std::list<PictureCache::Entry>::iterator PictureCache::Locate(const std::string& path) {
  return std::find_if(entries_.begin(), entries_.end(), [&path](const Entry& e) { return e.path == path; });
}

void PictureCache::Drop(std::list<Entry>::iterator it) {
  // Subtracted first, since the erase destroys the entry.
  held_ -= it->image.sizeInBytes();
  entries_.erase(it);
}

std::optional<QImage> PictureCache::Find(const std::string& path, const FileStamp& stamp) {
  const auto it = Locate(path);
  if (it == entries_.end()) return std::nullopt;
  if (!(it->stamp == stamp)) {
    Drop(it);
    return std::nullopt;
  }
  // Relinks the node without copying it, so `it` stays valid below.
  entries_.splice(entries_.begin(), entries_, it);
  return it->image;
}

void PictureCache::Keep(const std::string& path, const FileStamp& stamp, const QImage& image) {
  if (const auto it = Locate(path); it != entries_.end()) Drop(it);
  const std::int64_t bytes = image.sizeInBytes();
  // Tested before evicting, so an oversized picture costs only its own path's old entry. With a
  // budget of 256 MB, 48 new ones evict until at most 208 are held.
  if (image.isNull() || bytes > budget_) return;
  while (!entries_.empty() && held_ + bytes > budget_) Drop(std::prev(entries_.end()));
  entries_.push_front({path, stamp, image});
  held_ += bytes;
}

PictureCache& PictureCache::Shared() {
  static PictureCache cache(std::int64_t(256) << 20);
  return cache;
}

}  // namespace kelp::gui
