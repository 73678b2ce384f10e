#include "desktop/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace idealgas {

namespace fs = std::filesystem;

namespace {

bool Absolute(const char* value) { return value && value[0] == '/'; }

}  // namespace

fs::path UserDataDir(const char* xdgDataHome, const char* home, std::string& error) {
  if (Absolute(xdgDataHome)) return fs::path(xdgDataHome) / "idealgas";
  if (Absolute(home)) return fs::path(home) / ".local" / "share" / "idealgas";
  error = "no data directory: neither XDG_DATA_HOME nor HOME is set to an absolute path";
  return {};
}

bool MakeDataDir(const fs::path& dir, std::string& error) {
  // The path as the kernel goes it, before anything is made: its longest existing part
  // with every symbolic link followed (so that a ".." after a link climbs from where the
  // link leads), the rest as written.  Made name by name lexically instead, a ".." after
  // a link left a directory beside the link, where the kernel never looks.
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(dir, ec);
  if (ec) {
    error = "cannot find the data directory " + dir.string() + ": " + ec.message();
    return false;
  }
  fs::path made;
  for (const fs::path& part : resolved) {
    made /= part;
    if (part.empty() || part == "/") continue;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create the data directory " + made.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!fs::is_directory(dir, ec)) {
    error = "the data directory " + dir.string() + " is not a directory";
    return false;
  }
  return true;
}

}  // namespace idealgas
