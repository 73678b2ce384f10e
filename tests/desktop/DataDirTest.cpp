// The user's data directory: which variable names it, and making it on first use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "desktop/DataDir.h"

namespace fs = std::filesystem;
using idealgas::MakeDataDir;
using idealgas::UserDataDir;

namespace {

TEST(DataDir, NamedByXdgDataHomeElseHome) {
  const struct {
    const char *xdg, *home, *dir;  // dir "" : none, with a reason
  } cases[] = {
      {"/x/data", "/home/u", "/x/data/idealgas"},
      {nullptr, "/home/u", "/home/u/.local/share/idealgas"},
      {"", "/home/u", "/home/u/.local/share/idealgas"},               // empty: as unset
      {"relative/data", "/home/u", "/home/u/.local/share/idealgas"},  // relative: ignored
      {nullptr, nullptr, ""},
      {"rel", "also-rel", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    std::string error;
    const fs::path dir = UserDataDir(c.xdg, c.home, error);
    EXPECT_EQ(dir, fs::path(c.dir));
    EXPECT_EQ(error.empty(), *c.dir != '\0') << error;
  }
}

TEST(DataDir, MadeWithItsParentsPrivateAndKeptWhenThere) {
  const fs::path root =
      fs::temp_directory_path() / ("idealgas-datadir-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path dir = root / "share" / "idealgas";
  std::string error;
  ASSERT_TRUE(MakeDataDir(dir, error)) << error;
  for (const fs::path& p : {root / "share", dir}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  std::ofstream(dir / "save3.dat") << "kept";
  EXPECT_TRUE(MakeDataDir(dir, error)) << error;  // there already: nothing touched
  EXPECT_EQ(fs::file_size(dir / "save3.dat"), 4u);

  std::ofstream(root / "file") << "x";  // a file where a directory should be
  EXPECT_FALSE(MakeDataDir(root / "file" / "idealgas", error));
  EXPECT_NE(error.find("cannot create the data directory"), std::string::npos) << error;
  EXPECT_FALSE(MakeDataDir(root / "file", error));
  EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
  fs::remove_all(root);
}

// A ".." after a symbolic link climbs from where the link leads, as the kernel goes the
// path: the directory is made there, and nothing beside the link.
TEST(DataDir, MadeWhereTheKernelResolvesALinkFollowedByDotDot) {
  const fs::path root =
      fs::temp_directory_path() / ("idealgas-datadir-link-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "x");
  fs::create_directories(root / "elsewhere" / "inner");
  fs::create_directory_symlink(root / "elsewhere" / "inner", root / "x" / "link");
  const fs::path dir = root / "x" / "link" / ".." / "d" / "idealgas";
  std::string error;
  EXPECT_TRUE(MakeDataDir(dir, error)) << error;
  EXPECT_TRUE(fs::is_directory(root / "elsewhere" / "d" / "idealgas"));
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_FALSE(fs::exists(root / "x" / "d")) << "no stray directory beside the link";
  fs::remove_all(root);
}

}  // namespace
