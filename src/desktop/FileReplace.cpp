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

// Whether the symbolic link `link` (its own status) may be followed: one the writing user
// or root made, or one in a directory that is neither sticky nor writable by all.
// Another user's link in a shared directory such as /tmp could point at a file of the
// writing user's, which a rename would then replace (the rule of the slot stores).
bool MayFollow(const struct stat& link, const std::filesystem::path& dir) {
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  struct stat folder {};
  const std::string name = dir.empty() ? "." : dir.string();
  return ::stat(name.c_str(), &folder) == 0 && (folder.st_mode & (S_ISVTX | S_IWOTH)) == 0;
}

// The file a chain of symbolic links ends at (the path itself when it is none), in
// `target`; false when a link on the way is another user's in a shared directory.  Linux
// follows at most 40 links in a path; a longer chain is left for open to refuse.
bool FinalTarget(const std::filesystem::path& path, std::filesystem::path& target) {
  target = path;
  for (int links = 0; links < 40; ++links) {
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
    if (!MayFollow(link, target.parent_path())) return false;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return true;
}

// The names of the system's devices and of the process's own open files (/dev/stdout,
// /dev/fd/1, /proc/self/fd/1): written into as they are, wherever they lead, so that a
// picture sent to the standard output goes where that output goes (also when it is a
// file, which a rename would take from under the program).
bool IsSystemName(const std::string& path) {
  return path.starts_with("/dev/") || path.starts_with("/proc/");
}

std::string Why(const char* what, const std::string& path, int err) {
  return std::string(what) + " " + path + ": " + std::strerror(err);
}

// The process's own open file that `path` names (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N), or -1.  Opened by its name it would be a second opening of the file,
// with an offset of its own that overwrites what the program wrote there through it.
int OwnDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix) || path.size() == prefix.size() ||
        path.size() > prefix.size() + 6)
      continue;
    int fd = 0;
    for (const char c : path.substr(prefix.size())) {
      if (c < '0' || c > '9') return -1;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return -1;
}

// Into a file that cannot be replaced (a device, a pipe, the standard output): written as
// it is, after what it holds, through the program's own descriptor where it names one.
bool WriteInPlace(const std::string& path, const std::string& file, std::string_view bytes,
                  std::string& error) {
  const int own = OwnDescriptor(file);
  const int fd = own >= 0 ? ::dup(own) : ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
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

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (IsSystemName(path)) return WriteInPlace(path, path, bytes, error);
  std::filesystem::path finalTarget;
  if (!FinalTarget(path, finalTarget)) {
    error = "cannot write " + path +
            ": a symbolic link on its way is another user's in a shared directory";
    return false;
  }
  const std::string target = finalTarget.string();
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
