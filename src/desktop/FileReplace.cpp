#include "desktop/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace idealgas {

namespace {

// The file a chain of symbolic links ends at (the path itself when it is none).  Linux
// follows at most 40 links in a path; a longer chain is left for open to refuse.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec)) break;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Writes all of `bytes` to fd; false with errno set when that failed.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

std::string Why(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

// Into a file that cannot be replaced (a device, a pipe): written as it is.
bool WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes,
                  std::string& error) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    error = Why("cannot write", path, errno);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = Why("cannot write", path, written ? errno : writeErrno);
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::string target = FinalTarget(path).string();
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    error = Why("cannot write", path, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(path, target, bytes, error);

  // A name no other store uses: this process's id and a count of its own files.
  static unsigned made = 0;
  std::string temporary;
  int fd = -1;
  do {
    temporary = target + "." + std::to_string(::getpid()) + "-" + std::to_string(made++) + ".tmp";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EEXIST);
  if (fd < 0) {
    error = Why("cannot create", path, errno);
    return false;
  }
  // The replaced file's permission bits (a private file stays private).
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    error = Why("cannot write", path, err);
  }
  return ok;
}

}  // namespace idealgas
