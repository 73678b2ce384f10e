// Files replaced whole: a new file or the old one, never a part, with the old file's
// permission bits and links kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/FileReplace.h"

namespace fs = std::filesystem;

namespace idealgas {
namespace {

// A fresh directory private to this process: other test runs may share the temporary one.
fs::path FreshDir(const std::string& name) {
  fs::path dir =
      fs::path(::testing::TempDir()) / ("idealgas_replace_" + std::to_string(::getpid()) + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Entries(const fs::path& dir) {
  return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplaceFile, WritesANewFileOrReplacesTheOldOneWhole) {
  const fs::path dir = FreshDir("whole");
  std::string error;
  ASSERT_TRUE(ReplaceFile((dir / "new.csv").string(), "a,b\n", error)) << error;
  EXPECT_EQ(Contents(dir / "new.csv"), "a,b\n");

  // A private file stays private; a link stays a link, and its file gets the bytes.
  std::ofstream(dir / "private.png") << "old";
  fs::permissions(dir / "private.png", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("private.png", dir / "link.png");
  ASSERT_TRUE(ReplaceFile((dir / "link.png").string(), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  EXPECT_EQ(Contents(dir / "private.png"), "new");
  EXPECT_EQ(fs::status(dir / "private.png").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(dir), 3u) << "no temporary file is left";

  // What is no regular file is written into, not replaced.
  ASSERT_TRUE(ReplaceFile("/dev/null", "bytes", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::remove_all(dir);
}

TEST(ReplaceFile, SaysWhyAndLeavesTheOldFileWhenItFails) {
  const fs::path dir = FreshDir("fails");
  std::ofstream(dir / "old.png") << "old picture";
  fs::create_directory(dir / "sub");
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"/nonexistent/t.png", "cannot create /nonexistent/t.png: No such file or directory"},
      {(dir / "sub").string(), "Is a directory"},
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(ReplaceFile(c.path, "bytes", error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }

  // A disk that fills up midway, as a limit on the size of files written: the child's
  // write fails, the old file stays as it was and the new one goes.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool failed = !ReplaceFile((dir / "old.png").string(), std::string(5000, 'x'), error);
    ::_exit(failed && error.find("cannot write " + (dir / "old.png").string() +
                                 ": File too large") != std::string::npos
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the write did not fail as it should";
  EXPECT_EQ(Contents(dir / "old.png"), "old picture");
  EXPECT_EQ(Entries(dir), 2u) << "no temporary file is left";
  fs::remove_all(dir);
}

// Another user's symbolic link in a shared directory (sticky, writable by all) is not
// followed: it could point at a file of the writing user's.  The user's own link there
// is.  As root, with the user "nobody" planting the link; skipped otherwise.
TEST(ReplaceFile, FollowsNoLinkAnotherUserPutIntoASharedDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
  const fs::path dir = FreshDir("shared");
  const fs::path shared = dir / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  std::ofstream(dir / "notes.txt") << "precious";
  const fs::path foreign = shared / "week.png", own = shared / "mine.png";
  fs::create_symlink(dir / "notes.txt", foreign);
  ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_FALSE(ReplaceFile(foreign.string(), "picture", error));
  EXPECT_NE(error.find("another user's in a shared directory"), std::string::npos) << error;
  EXPECT_EQ(Contents(dir / "notes.txt"), "precious");
  fs::create_symlink(dir / "notes.txt", own);
  ASSERT_TRUE(ReplaceFile(own.string(), "picture", error)) << error;
  EXPECT_EQ(Contents(dir / "notes.txt"), "picture");
  fs::remove_all(dir);
}

// The standard output's names are written into where the output goes, a file too, after
// what the program wrote there (a rename would take the file from under it).
TEST(ReplaceFile, TheStandardOutputIsWrittenWhereItGoes) {
  const fs::path dir = FreshDir("stdout");
  const fs::path out = dir / "out.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::write(1, "line\n", 5) != 5) ::_exit(2);
    std::string error;
    ::_exit(ReplaceFile("/dev/stdout", "picture", error) && ::write(1, "\n", 1) == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Contents(out), "line\npicture\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace idealgas
