// Storing and loading the slot files.  A store goes to a new file beside the slot,
// which is flushed to disk and then renamed over the slot, so the slot on disk is
// always either the old record or the new one.  A slot that is a symbolic link
// keeps the link: its final target is replaced.  The replaced file's permission
// bits (and, where allowed, owner) carry over.  Only a slot file that may be
// written in a directory that may not be changed is overwritten in place.  No
// failure ends the program.
#include "slots/Slots.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "slots/SaveRecord.h"

namespace idealgas {

namespace {

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// The file a store replaces: `slot` itself, or the last name of the chain of
// symbolic links that starts there (relative links count from the link's own
// directory), which need not exist yet.  False for a loop or a name that ends in "/".
bool FinalTarget(const std::filesystem::path& slot, std::filesystem::path& target) {
  target = slot;
  for (int hops = 0; hops <= 40; ++hops) {
    if (target.filename().empty()) return false;
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) return false;
    target = target.parent_path() / next;  // an absolute `next` replaces the whole path
  }
  return false;
}

// "<pid>-<n>" with both decimal: the pid, or 0 when `middle` is not of that form.
pid_t TempFilePid(std::string_view middle) {
  const std::size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size()) return 0;
  auto digitsOnly = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digitsOnly(middle.substr(0, dash)) || !digitsOnly(middle.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(middle.data(), middle.data() + dash, pid);
  return ec == std::errc() && end == middle.data() + dash ? pid : 0;
}

// Removes the temporary files that killed stores of `target` left beside it:
// "<name>.<pid>-<n>.tmp", regular files only, whose process is gone (or was a
// former process with this one's pid, which stores one slot at a time) and that no
// one holds locked, as every store holds its temporary file until it is renamed.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + ".", suffix = ".tmp";
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
      continue;
    const pid_t pid = TempFilePid(
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    if (pid <= 0 || (pid != ::getpid() && !(::kill(pid, 0) != 0 && errno == ESRCH))) continue;
    const std::filesystem::path stale = dir / name;
    const int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(stale.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
      ::unlink(stale.c_str());
    ::close(fd);
  }
}

// Opens a fresh file beside `target` that no one else uses, created with `mode`
// (less the umask) and locked against the removal of stale temporaries; -1 on
// failure, with errno set.
int CreateTempBeside(const std::filesystem::path& target, mode_t mode,
                     std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);  // where locks do not work, the pid alone guards
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file the owner (where allowed) and the permission bits of the slot
// it replaces.  False when the bits cannot be set and differ.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
    (void)!::fchown(fd, old.st_uid, old.st_gid);  // best effort: only root may give files away
  const mode_t mode = old.st_mode & 07777;
  return ::fchmod(fd, mode) == 0 || (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode);
}

// Makes the rename itself durable; the store has already succeeded, so a failure
// here is not reported.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Failures that say the directory may not be changed here, as opposed to a full
// disk or a missing directory.
bool DirectoryRefused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Overwrites the regular file `target` with the record: truncated first, so that a
// store cut short leaves a file too short to load rather than a mix of two records.
bool StoreInPlace(const std::filesystem::path& target, const RecordBytes& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 &&
            WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

// Replaces the slot by the record, or leaves it as it was and returns false.  The
// record goes to a temporary file beside the slot's final target, which is then
// renamed over it; only where the directory refuses that but the slot file itself
// may be written is the slot overwritten in place.
bool WriteSlotFile(const std::filesystem::path& slot, const RecordBytes& bytes) {
  std::filesystem::path target;
  if (!FinalTarget(slot, target)) return false;
  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  RemoveStaleTemporaries(target);

  std::filesystem::path temp;
  const int fd = CreateTempBeside(target, replacing ? 0600 : 0666, temp);
  if (fd < 0) return DirectoryRefused(errno) && replacing && StoreInPlace(target, bytes);
  const bool written = (!replacing || KeepOwnerAndMode(fd, old)) &&
                       WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Renamed while still open and locked, so that no other store takes it for stale.
  const bool renamed = written && ::rename(temp.c_str(), target.c_str()) == 0;
  const int renameError = written && !renamed ? errno : 0;
  ::close(fd);
  if (renamed) {  // the record was on disk before the rename; closing cannot lose it
    SyncDirectory(target.parent_path());
    return true;
  }
  ::unlink(temp.c_str());
  // A sticky directory lets one create files but not replace another user's.
  return DirectoryRefused(renameError) && replacing && StoreInPlace(target, bytes);
}

// Reads up to one record from the file; None on success.
SlotRefusal ReadSlotFile(const std::filesystem::path& file, RecordBytes& bytes, std::size_t& got) {
  got = 0;
  // Without blocking, so that a pipe under the slot's name cannot hang the setup.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return (errno == ENOENT || errno == ENOTDIR) ? SlotRefusal::Missing : SlotRefusal::Unreadable;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return SlotRefusal::Unreadable;
  }
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return SlotRefusal::Unreadable;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  return SlotRefusal::None;
}

}  // namespace

std::string SlotFileName(char digit) { return std::string("save") + digit + ".dat"; }

SlotStore SaveSlot(GasState& gs, char digit, const std::filesystem::path& slotDir) {
  const char previous = gs.SlotChar;
  gs.SlotChar = digit;
  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(gs, *bytes);
  if (WriteSlotFile(slotDir / SlotFileName(digit), *bytes)) return {digit, true, digit};
  // Nothing was stored: the run stays with the slot that holds it, if any.
  gs.SlotChar = previous;
  return {digit, false, previous};
}

SlotRefusal LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir) {
  auto bytes = std::make_unique<RecordBytes>();
  std::size_t got = 0;
  SlotRefusal why = ReadSlotFile(slotDir / SlotFileName(digit), *bytes, got);
  if (why != SlotRefusal::None) return why;
  auto rec = std::make_unique<SaveRecord>();
  why = DecodeSlotFile(std::span<const uint8_t>(bytes->data(), got), *rec);
  if (why != SlotRefusal::None) return why;
  ApplyRecord(*rec, gs);
  gs.SlotChar = digit;
  return SlotRefusal::None;
}

}  // namespace idealgas
