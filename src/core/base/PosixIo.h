#pragma once
// Small POSIX steps the file layer and the trash share.
#include <string>
#include <string_view>

namespace kelp {

// Writes every byte, going on after interruptions; false on an error.
bool WriteAll(int fd, std::string_view bytes);
// Makes a folder's entries (a rename into it, say) last through a crash.
void SyncDir(const std::string& dir);

}  // namespace kelp
