// The notebook lock between real processes: two starts never both win, a
// killed holder frees it at once, and nothing in the notebook folder or at
// the lock's own name is taken on trust.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Fakes.h"
#include "base/NotebookLock.h"

using namespace kelp;
using namespace kelp::test;

namespace {

using State = NotebookLock::State;

char Letter(State s) { return s == State::Ours ? 'O' : s == State::Held ? 'H' : 'F'; }

std::string HostName() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return host;
}

// Runs `body` in a child process; its exit code is its verdict.
pid_t Spawn(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A notebook folder, and what a program of the old kind left in it: a lock
// file naming a process that has ended.
struct StaleNotebook {
  TempDir dir;
  StaleNotebook() { dir.Write(".kelpmark-lock", "999999999 " + HostName() + "\n"); }
};

}  // namespace

// Both processes are let go at the same moment; each says what it got and
// keeps it until the round ends. Odd rounds the winner lets go properly,
// even rounds it just ends, leaving its file behind.
TEST(NotebookLockProcesses, OfTwoStartsAtOnceExactlyOneWins) {
  StaleNotebook notebook;
  const std::string folder = notebook.dir.path() + "/";
  for (int round = 0; round < 200; ++round) {
    int go[2], result[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(result), 0);
    ASSERT_EQ(::pipe(done), 0);
    auto start = [&] {
      ::close(go[1]);
      ::close(done[1]);
      ::close(result[0]);
      char c;
      if (::read(go[0], &c, 1) != 0) return 2;
      NotebookLock lock;
      const char got = Letter(lock.Take(folder).state);
      if (::write(result[1], &got, 1) != 1) return 3;
      if (::read(done[0], &c, 1) != 0) return 4;
      if (round % 2 == 0) ::_exit(0);  // as a crash: the file stays
      return 0;
    };
    const pid_t a = Spawn(start), b = Spawn(start);
    ::close(go[0]);
    ::close(result[1]);
    ::close(done[0]);
    ::close(go[1]);  // both start
    std::string got(2, '?');
    const bool read = ::read(result[0], &got[0], 1) == 1 && ::read(result[0], &got[1], 1) == 1;
    ::close(done[1]);
    ::close(result[0]);
    EXPECT_EQ(ExitCode(a), 0);
    EXPECT_EQ(ExitCode(b), 0);
    ASSERT_TRUE(read);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, "HO") << "round " << round;
  }
  EXPECT_EQ(notebook.dir.Read(".kelpmark-lock"), "999999999 " + HostName() + "\n");
}

// Taking and letting go as fast as they can, two processes are never both
// inside: the file a holder removes as it lets go must not count for one
// who opened it just before.
TEST(NotebookLockProcesses, TakingAndLettingGoNeverOverlap) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  struct Shared {
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> wins{0};
  };
  void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* shared = new (mem) Shared;
  auto loop = [&] {
    NotebookLock lock;
    for (int i = 0; i < 3000; ++i) {
      const State s = lock.Take(folder).state;
      if (s == State::Failed) return 2;
      if (s != State::Ours) continue;
      if (shared->inside.fetch_add(1) != 0) shared->overlaps.fetch_add(1);
      shared->wins.fetch_add(1);
      ::sched_yield();
      shared->inside.fetch_sub(1);
      lock.Release();
    }
    return 0;
  };
  const pid_t a = Spawn(loop), b = Spawn(loop), c = Spawn(loop);
  EXPECT_EQ(ExitCode(a), 0);
  EXPECT_EQ(ExitCode(b), 0);
  EXPECT_EQ(ExitCode(c), 0);
  EXPECT_EQ(shared->overlaps.load(), 0) << "of " << shared->wins.load() << " takes";
  EXPECT_GT(shared->wins.load(), 0);
  ::munmap(mem, sizeof(Shared));
}

// No waiting and no guessing from process numbers: the kernel drops the
// lock with its process.
TEST(NotebookLockProcesses, AHolderKilledFreesTheLockAtOnce) {
  TempDir dir;
  const std::string folder = dir.path() + "/";
  for (int round = 0; round < 20; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = Spawn([&] {
      ::close(ready[0]);
      NotebookLock lock;
      const char got = Letter(lock.Take(folder).state);
      if (::write(ready[1], &got, 1) != 1) return 3;
      for (;;) ::pause();
    });
    ::close(ready[1]);
    char got = '?';
    const bool read = ::read(ready[0], &got, 1) == 1;
    ::close(ready[0]);
    NotebookLock lock;
    const auto held = lock.Take(folder);
    ::kill(holder, SIGKILL);
    EXPECT_EQ(ExitCode(holder), 128 + SIGKILL);
    ASSERT_TRUE(read);
    ASSERT_EQ(got, 'O');
    EXPECT_EQ(held.state, State::Held);
    EXPECT_EQ(held.detail, "process " + std::to_string(holder));
    EXPECT_EQ(lock.Take(folder).state, State::Ours) << "round " << round;
  }
}

// Whatever is found in the notebook under the old lock's name binds nothing
// and is left as it is; the lock still keeps a second window out.
TEST(NotebookLock, WhatTheNotebookHoldsUnderTheOldNameBindsNothing) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> plant;
  };
  const std::string pid1 = "1 " + HostName() + "\n";
  const Case cases[] = {
      {"a folder", [](const TempDir& d) { std::filesystem::create_directory(d.file(".kelpmark-lock")); }},
      {"an unreadable file",
       [&](const TempDir& d) {
         d.Write(".kelpmark-lock", pid1);
         ::chmod(d.file(".kelpmark-lock").c_str(), 0);
       }},
      {"a file naming pid 1", [&](const TempDir& d) { d.Write(".kelpmark-lock", pid1); }},
      {"a file from another computer", [](const TempDir& d) { d.Write(".kelpmark-lock", "4242 elsewhere\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.dir.Write("0-0.txt", "note");
    c.plant(h.dir);
    const auto kind = std::filesystem::symlink_status(h.dir.file(".kelpmark-lock")).type();
    const auto before = h.dir.Read(".kelpmark-lock");
    h.Start();
    EXPECT_TRUE(h.dialogs.choices.empty());
    EXPECT_FALSE(h.editor.readOnly);
    h.editor.Type(" typed");
    h.core->OnTabClicked(1);
    EXPECT_EQ(h.dir.Read("0-0.txt"), "note typed");

    NotebookLock second;
    EXPECT_EQ(second.Take(h.dir.path()).state, State::Held);
    EXPECT_TRUE(h.core->OnCloseRequested());
    h.core.reset();
    EXPECT_EQ(std::filesystem::symlink_status(h.dir.file(".kelpmark-lock")).type(), kind);
    EXPECT_EQ(h.dir.Read(".kelpmark-lock"), before);
  }
}

// A link, a pipe or a folder at the lock file's own name is reported, never
// followed, opened for reading or removed; the window then asks.
TEST(NotebookLock, WhatIsAtTheLockFilesNameIsNotFollowed) {
  struct Case {
    const char* what;
    std::function<void(const std::string& lockFile, const TempDir& aside)> plant;
    const char* reason;
  };
  const Case cases[] = {
      {"a link to a file",
       [](const std::string& at, const TempDir& aside) {
         aside.Write("target", "not a lock");
         ASSERT_EQ(::symlink(aside.file("target").c_str(), at.c_str()), 0);
       },
       "is a symbolic link"},
      {"a link to nothing",
       [](const std::string& at, const TempDir& aside) {
         ASSERT_EQ(::symlink(aside.file("target").c_str(), at.c_str()), 0);
       },
       "is a symbolic link"},
      {"a pipe", [](const std::string& at, const TempDir&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a folder", [](const std::string& at, const TempDir&) { ASSERT_EQ(::mkdir(at.c_str(), 0700), 0); },
       "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    TempDir aside;
    const std::string lockFile = NotebookLock::FileFor(h.dir.path());
    ASSERT_FALSE(lockFile.empty());
    c.plant(lockFile, aside);
    const auto kind = std::filesystem::symlink_status(lockFile).type();
    const auto target = aside.Read("target");

    NotebookLock lock;
    const auto got = lock.Take(h.dir.path());
    EXPECT_EQ(got.state, State::Failed);
    EXPECT_NE(got.detail.find(lockFile + " " + c.reason), std::string::npos) << got.detail;

    h.Start();
    ASSERT_EQ(h.dialogs.choices.size(), 1u);
    EXPECT_NE(h.dialogs.choices[0].message.find("cannot tell whether another window has this notebook open"),
              std::string::npos);
    EXPECT_TRUE(h.editor.readOnly);
    h.core.reset();
    EXPECT_EQ(std::filesystem::symlink_status(lockFile).type(), kind);
    EXPECT_EQ(aside.Read("target"), target);
    std::filesystem::remove(lockFile);
  }
}

// Where the lock files go: the session's runtime folder when it is ours
// alone, else the cache. A folder others may write in, or a link, is passed
// over and left as it is.
TEST(NotebookLock, LockFilesLiveInAFolderOfTheUsersOwn) {
  // tests/isolated.sh gives both.
  ASSERT_TRUE(std::getenv("XDG_RUNTIME_DIR") && std::getenv("XDG_CACHE_HOME"));
  const std::string run = std::getenv("XDG_RUNTIME_DIR");
  const std::string cache = std::getenv("XDG_CACHE_HOME");
  TempDir notebook, other;
  ASSERT_EQ(::chmod(other.path().c_str(), 0700), 0);
  struct Case {
    const char* what;
    std::function<void()> set;  // the runtime folder, or how it is spoilt
    std::string expected;       // the folder the lock file is in
  };
  auto runtime = [](const std::string& v) { ::setenv("XDG_RUNTIME_DIR", v.c_str(), 1); };
  const Case cases[] = {
      {"the runtime folder", [&] { runtime(run); }, run + "/kelpmark"},
      {"no runtime folder", [&] { ::unsetenv("XDG_RUNTIME_DIR"); }, cache + "/kelpmark/locks"},
      {"a relative one", [&] { runtime("relative"); }, cache + "/kelpmark/locks"},
      {"one that is missing", [&] { runtime(other.file("missing")); }, cache + "/kelpmark/locks"},
      {"its lock folder open to others",
       [&] {
         runtime(other.path());
         std::filesystem::create_directory(other.file("kelpmark"));
         ::chmod(other.file("kelpmark").c_str(), 0777);
       },
       cache + "/kelpmark/locks"},
      {"its lock folder a link to one of ours",
       [&] {
         std::filesystem::remove(other.file("kelpmark"));
         std::filesystem::create_directory(other.file("real"));
         ::chmod(other.file("real").c_str(), 0700);
         std::filesystem::create_directory_symlink(other.file("real"), other.file("kelpmark"));
         runtime(other.path());
       },
       cache + "/kelpmark/locks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    const std::string file = NotebookLock::FileFor(notebook.path());
    EXPECT_EQ(std::filesystem::path(file).parent_path().string(), c.expected);
    NotebookLock lock;
    EXPECT_EQ(lock.Take(notebook.path()).state, State::Ours);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_FALSE(std::filesystem::exists(other.file("real/" + std::filesystem::path(file).filename().string())));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  runtime(run);
}

// Switching folders lets go of the old notebook and takes the new one;
// coming back takes the old one again.
TEST(NotebookLock, SwitchingFoldersMovesTheLock) {
  Harness h;
  TempDir other;
  h.Start();
  NotebookLock probe;
  EXPECT_EQ(probe.Take(h.dir.path()).state, State::Held);
  h.fileDialogs.folders.push_back(other.path());
  ASSERT_TRUE(h.Run("Changeworkingfolder1"));
  EXPECT_EQ(probe.Take(other.path()).state, State::Held);
  EXPECT_EQ(probe.Take(h.dir.path()).state, State::Ours);
  probe.Release();
  h.fileDialogs.folders.push_back(h.dir.path());
  ASSERT_TRUE(h.Run("Changeworkingfolder1"));
  EXPECT_EQ(probe.Take(h.dir.path()).state, State::Held);
  EXPECT_EQ(probe.Take(other.path()).state, State::Ours);
  EXPECT_TRUE(h.dialogs.choices.empty());
}
