// Storing and loading the slot files and the lab files.  A store goes to a new file
// beside the slot, which is flushed to disk and then renamed over the slot, so the slot
// on disk is always either the old record or the new one.  A slot that is a symbolic
// link keeps the link: its final target is replaced.  The replaced file's permission
// bits (and, where allowed, owner) carry over.  Only a slot file that may be written in
// a directory that may not be changed is overwritten in place.  Then the digit's file of
// the other kind (its lab file after a slot file, and the other way round) is removed,
// by the same way.  No failure ends the program.
//
// The way from the slot directory to the file replaced is gone one name at a time,
// each directory held open: every link on the way is judged before it is followed
// (the rule of the kernel's protected symbolic links, see TrustedLink), and the new
// file, the rename and a write in place all work in the directory found, by name,
// without following a link again.
#include "slots/Slots.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "slots/LabFile.h"
#include "slots/SaveRecord.h"

namespace idealgas {

namespace {

namespace fs = std::filesystem;

// Directories on the way are opened only to be gone through: on Linux without read
// permission, as the kernel goes through them (O_PATH); in the browser's file system,
// which has no such opening, for reading.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
constexpr int WayFlags = O_PATH | O_CLOEXEC;
#else
constexpr int WayFlags = O_RDONLY | O_CLOEXEC;
#endif

// A file descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// Why a store failed, as SlotStore reports it.
struct Failure {
  StoreFailure Why = StoreFailure::None;
  int Error = 0;
  fs::path Where;
};

// The file a store replaces: a name in a directory held open, and the path by which
// it was reached (for the messages).
struct Target {
  Descriptor Dir;
  std::string Name;
  fs::path Shown;
  bool Exists = false;  // the name is there (not a link); then Status is its status
  struct stat Status {};
};

// Whether a store may follow the link with status `link` in the directory with status
// `dir`: a link of the storing user or of root, or one in a directory that is neither
// sticky nor writable by all.  This is the kernel's rule for protected symbolic links,
// but for its clause that a link of the directory's owner is followed too: the owner of
// a shared sticky directory is another user as any other, and could redirect the store
// to the storing user's own files.  Root's links stay followed, so /tmp and its like
// (root's) keep working as before.  The rule is stricter than the kernel's where a
// directory is sticky but not writable by all, or writable by all but not sticky: there
// too another user may have put the link.
bool TrustedLink(const struct stat& link, const struct stat& dir) {
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  return (dir.st_mode & (S_ISVTX | S_IWOTH)) == 0;
}

// Whether the permission bits of `st` let the storing user write the file: the bits
// of the owner, the group or the others, whichever class the user falls in; root,
// whom the kernel lets write anything, only where some write bit is set.
bool UserMayWrite(const struct stat& st) {
  const uid_t user = ::geteuid();
  if (user == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
  bool inGroup = st.st_gid == ::getegid();
  const int count = ::getgroups(0, nullptr);
  if (!inGroup && count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    inGroup = got > 0 &&
              std::find(groups.begin(), groups.begin() + got, st.st_gid) != groups.begin() + got;
  }
  return (st.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// Reads the link `name` in `dir`: its status and its text, both of the same link (on
// Linux the link itself is opened, so that no one can put another link in its place
// between the two).  False with errno set on failure.
bool ReadLink(int dir, const std::string& name, struct stat& st, std::string& text) {
  std::vector<char> buffer(4096);
  ssize_t n = -1;
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
  const Descriptor link(::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (link.Get() < 0 || ::fstat(link.Get(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) {
    errno = EAGAIN;  // no longer a link: someone changed the directory meanwhile
    return false;
  }
  n = ::readlinkat(link.Get(), "", buffer.data(), buffer.size());
#else
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  n = ::readlinkat(dir, name.c_str(), buffer.data(), buffer.size());
#endif
  if (n < 0) return false;
  if (std::size_t(n) == buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.assign(buffer.data(), std::size_t(n));
  return true;
}

// Puts the names of a link's text before the names still to go, in order.  A text
// that ends in "/" names a directory: its last name becomes ".".
void PushNames(std::string_view text, std::deque<std::string>& pending) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t slash = std::min(text.find('/', at), text.size());
    if (slash > at) names.emplace_back(text.substr(at, slash - at));
    at = slash + 1;
  }
  if (!text.empty() && text.back() == '/') names.emplace_back(".");
  pending.insert(pending.begin(), names.begin(), names.end());
}

// Goes from the slot directory to the file a store of `slotName` replaces: the slot,
// or the last name of the chain of symbolic links that starts there (relative links
// count from the link's own directory; any name of a link's text may be a link again),
// which need not exist yet.  Every link is judged by TrustedLink before it is followed.
// The slot directory itself is opened as the user named it.
Failure FindTarget(const fs::path& slotDir, const std::string& slotName, Target& t) {
  const fs::path start = slotDir.empty() ? fs::path(".") : slotDir;
  t.Dir.Reset(::open(start.c_str(), WayFlags | O_DIRECTORY));
  if (t.Dir.Get() < 0) return {StoreFailure::Unreachable, errno, start};
  t.Shown = slotDir;
  std::deque<std::string> pending = {slotName};
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    const bool last = pending.empty();
    const fs::path shown = t.Shown / name;
    if (name == "." || name == "..") {
      if (last) return {StoreFailure::Unreachable, EISDIR, shown};
      if (name == ".") continue;
      t.Dir.Reset(::openat(t.Dir.Get(), "..", WayFlags | O_DIRECTORY));
      if (t.Dir.Get() < 0) return {StoreFailure::Unreachable, errno, shown};
      t.Shown = shown;
      continue;
    }
    struct stat st;
    if (::fstatat(t.Dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return {StoreFailure::Unreachable, errno, shown};
      t.Name = name;  // a new file
      t.Shown = shown;
      return {};
    }
    if (S_ISLNK(st.st_mode)) {
      struct stat dir;
      std::string text;
      if (::fstat(t.Dir.Get(), &dir) != 0 || !ReadLink(t.Dir.Get(), name, st, text))
        return {StoreFailure::Unreachable, errno, shown};
      if (!TrustedLink(st, dir)) return {StoreFailure::ForeignLink, 0, shown};
      if (++links > 40) return {StoreFailure::Unreachable, ELOOP, shown};
      if (text.empty()) return {StoreFailure::Unreachable, ENOENT, shown};
      if (text.front() == '/') {
        t.Dir.Reset(::open("/", WayFlags | O_DIRECTORY));
        if (t.Dir.Get() < 0) return {StoreFailure::Unreachable, errno, "/"};
        t.Shown = "/";
      }
      PushNames(text, pending);
      if (pending.empty()) return {StoreFailure::Unreachable, EISDIR, shown};  // the link "/"
      continue;
    }
    if (last) {
      t.Name = name;
      t.Shown = shown;
      t.Exists = true;
      t.Status = st;
      return {};
    }
    // A directory on the way; O_NOFOLLOW, as it was judged to be no link.
    t.Dir.Reset(::openat(t.Dir.Get(), name.c_str(), WayFlags | O_DIRECTORY | O_NOFOLLOW));
    if (t.Dir.Get() < 0) return {StoreFailure::Unreachable, errno, shown};
    t.Shown = shown;
  }
  return {StoreFailure::Unreachable, EISDIR, t.Shown};  // not reached: the slot is a name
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

// Removes the temporary files that killed stores of the target left beside it:
// "<name>.<pid>-<n>.tmp", regular files only, whose process is gone (or was a
// former process with this one's pid, which stores one slot at a time) and that no
// one holds locked, as every store holds its temporary file until it is renamed.
void RemoveStaleTemporaries(const Target& t) {
  const std::string prefix = t.Name + ".", suffix = ".tmp";
  const int listing = ::openat(t.Dir.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* const entries = ::fdopendir(listing);
  if (!entries) {
    ::close(listing);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(entries)) {
    const std::string name = e->d_name;
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
      continue;
    const pid_t pid = TempFilePid(
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    if (pid <= 0 || (pid != ::getpid() && !(::kill(pid, 0) != 0 && errno == ESRCH))) continue;
    stale.push_back(name);
  }
  ::closedir(entries);
  for (const std::string& name : stale) {
    const Descriptor fd(::openat(t.Dir.Get(), name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) continue;
    struct stat held, named;
    if (::fstat(fd.Get(), &held) == 0 && S_ISREG(held.st_mode) &&
        ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(t.Dir.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlinkat(t.Dir.Get(), name.c_str(), 0);
  }
}

// Opens a fresh file beside the target that no one else uses, created with `mode`
// (less the umask) and locked against the removal of stale temporaries; -1 on
// failure, with errno set.
int CreateTempBeside(const Target& t, mode_t mode, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = t.Name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = ::openat(t.Dir.Get(), temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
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
void SyncDirectory(const Target& t) {
  const Descriptor fd(::openat(t.Dir.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

// Failures that say the directory may not be changed here, as opposed to a full
// disk or a missing directory.
bool DirectoryRefused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// Overwrites the regular file of the target, the one judged writable, with the record:
// truncated first, so that a store cut short leaves a file too short to load rather
// than a mix of two records.  `refused` is the failure that led here, reported when the
// file cannot be opened.
Failure StoreInPlace(const Target& t, std::span<const uint8_t> bytes, const Failure& refused) {
  const Descriptor fd(::openat(t.Dir.Get(), t.Name.c_str(),
                               O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) return refused;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != t.Status.st_dev ||
      st.st_ino != t.Status.st_ino)
    return refused;  // another file than the one judged: someone changed the directory
  if (!UserMayWrite(st)) return {StoreFailure::ReadOnly, 0, t.Shown};
  if (::ftruncate(fd.Get(), 0) != 0 || !WriteAll(fd.Get(), bytes.data(), bytes.size()) ||
      ::fsync(fd.Get()) != 0)
    return {StoreFailure::WriteFailed, errno, t.Shown};
  return {};
}

// Replaces the slot by the record, or leaves it as it was and says why.  The record
// goes to a temporary file beside the slot's final target, which is then renamed over
// it; only where the directory refuses that but the slot file itself may be written
// is the slot overwritten in place.
Failure WriteSlotFile(const fs::path& slotDir, const std::string& slotName,
                      std::span<const uint8_t> bytes) {
  Target t;
  if (Failure f = FindTarget(slotDir, slotName, t); f.Why != StoreFailure::None) return f;
  // A device or a pipe (a link to /dev/null, say) is no slot: renamed over, it would be
  // replaced by a regular file, and a store as root would turn /dev/null into one.
  if (t.Exists && !S_ISREG(t.Status.st_mode)) return {StoreFailure::NotAFile, 0, t.Shown};
  const bool replacing = t.Exists;
  if (replacing && !UserMayWrite(t.Status)) return {StoreFailure::ReadOnly, 0, t.Shown};
  RemoveStaleTemporaries(t);

  std::string temp;
  const Descriptor fd(CreateTempBeside(t, replacing ? 0600 : 0666, temp));
  if (fd.Get() < 0) {
    const Failure refused{StoreFailure::NoNewFile, errno, t.Shown.parent_path() / temp};
    return DirectoryRefused(refused.Error) && replacing ? StoreInPlace(t, bytes, refused) : refused;
  }
  if ((replacing && !KeepOwnerAndMode(fd.Get(), t.Status)) ||
      !WriteAll(fd.Get(), bytes.data(), bytes.size()) || ::fsync(fd.Get()) != 0) {
    Failure failed{StoreFailure::WriteFailed, errno, t.Shown.parent_path() / temp};
    ::unlinkat(t.Dir.Get(), temp.c_str(), 0);
    return failed;
  }
  // Renamed while still open and locked, so that no other store takes it for stale.  A
  // rename replaces the name; it never follows a link put there meanwhile.
  if (::renameat(t.Dir.Get(), temp.c_str(), t.Dir.Get(), t.Name.c_str()) == 0) {
    SyncDirectory(t);  // the record was on disk before the rename; closing cannot lose it
    return {};
  }
  const Failure refused{StoreFailure::NotReplaced, errno, t.Shown};
  ::unlinkat(t.Dir.Get(), temp.c_str(), 0);
  // A sticky directory lets one create files but not replace another user's.
  return DirectoryRefused(refused.Error) && replacing ? StoreInPlace(t, bytes, refused) : refused;
}

// Finds the file a removal of `name` takes away, by the way a store goes (the final
// target of its links), and judges it as a store would judge the file it replaces: none
// there (t.Exists false), or a regular file the user may write.
Failure FindRemovable(const fs::path& slotDir, const std::string& name, Target& t) {
  if (Failure f = FindTarget(slotDir, name, t); f.Why != StoreFailure::None) return f;
  if (t.Exists && !S_ISREG(t.Status.st_mode)) return {StoreFailure::NotAFile, 0, t.Shown};
  if (t.Exists && !UserMayWrite(t.Status)) return {StoreFailure::ReadOnly, 0, t.Shown};
  return {};
}

// Removes the file `name` of the slot directory (the final target of its links, which
// stay), if it is there and may go.
Failure RemoveSlotFile(const fs::path& slotDir, const std::string& name) {
  Target t;
  if (Failure f = FindRemovable(slotDir, name, t); f.Why != StoreFailure::None) return f;
  if (!t.Exists) return {};
  if (::unlinkat(t.Dir.Get(), t.Name.c_str(), 0) != 0 && errno != ENOENT)
    return {StoreFailure::NotRemoved, errno, t.Shown};
  SyncDirectory(t);
  return {};
}

// Reads up to buffer.size() bytes of the file; None on success.
SlotRefusal ReadSlotFile(const std::filesystem::path& file, std::span<uint8_t> bytes,
                         std::size_t& got) {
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

// The lab file of the digit, read and checked into `gs`; Missing when there is none.
SlotRefusal LoadLabFile(GasState& gs, char digit, const std::filesystem::path& slotDir) {
  // One byte more than the longest lab file, so that a longer one is seen to be longer.
  std::vector<uint8_t> bytes(LargestLabFileSize + 1);
  std::size_t got = 0;
  SlotRefusal why = ReadSlotFile(slotDir / LabFileName(digit), bytes, got);
  if (why != SlotRefusal::None) return why;
  auto rec = std::make_unique<LabRecord>();
  why = DecodeLabFile(std::span<const uint8_t>(bytes.data(), got), *rec);
  if (why != SlotRefusal::None) return why;
  ApplyLabRecord(*rec, gs);
  return SlotRefusal::None;
}

}  // namespace

std::string SlotFileName(char digit) { return std::string("save") + digit + ".dat"; }
std::string LabFileName(char digit) { return std::string("save") + digit + ".lab"; }

SlotStore SaveSlot(GasState& gs, char digit, const std::filesystem::path& slotDir) {
  const char previous = gs.SlotChar;
  gs.SlotChar = digit;
  const bool lab = !SlotRecordHolds(gs);
  SlotStore store{digit, false, previous, StoreFailure::None, 0, {}, lab, false};
  auto fail = [&](const Failure& f, bool removal) {
    // Nothing was stored: the run stays with the slot that holds it, if any.
    gs.SlotChar = previous;
    store.Failure = f.Why;
    store.Error = f.Error;
    store.Where = f.Where;
    store.Removal = removal;
    return store;
  };
  std::vector<uint8_t> bytes;
  if (lab) {
    bytes = EncodeLabFile(gs);
    // A state its load would refuse is not stored over the digit's file.
    auto rec = std::make_unique<LabRecord>();
    if (DecodeLabFile(bytes, *rec) != SlotRefusal::None)
      return fail({StoreFailure::NotLoadable, 0, slotDir / LabFileName(digit)}, false);
  } else {
    auto record = std::make_unique<RecordBytes>();
    EncodeRecord(gs, *record);
    bytes.assign(record->begin(), record->end());
    // A lab file beside the slot file would be loaded in its place: one that may not
    // go keeps the digit as it was, before anything is written.  (Where the slot file
    // itself cannot be reached, that is what is said.)
    Target t;
    if (Failure f = FindRemovable(slotDir, LabFileName(digit), t); f.Why != StoreFailure::None) {
      Target slot;
      const Failure way = FindTarget(slotDir, SlotFileName(digit), slot);
      return way.Why != StoreFailure::None ? fail(way, false) : fail(f, true);
    }
  }
  const std::string name = lab ? LabFileName(digit) : SlotFileName(digit);
  const std::string other = lab ? SlotFileName(digit) : LabFileName(digit);
  if (Failure f = WriteSlotFile(slotDir, name, bytes); f.Why != StoreFailure::None)
    return fail(f, false);
  // The new file is in place; the other kind goes.  A lab file is the digit's even if
  // the old slot file stays (a load takes the lab file first): stored, and said so.
  if (Failure f = RemoveSlotFile(slotDir, other); f.Why != StoreFailure::None) {
    if (!lab) return fail(f, true);
    store.Failure = f.Why;
    store.Error = f.Error;
    store.Where = f.Where;
    store.Removal = true;
  }
  store.Stored = true;
  store.SlotChar = digit;
  return store;
}

std::string StoreFailureText(const SlotStore& store) {
  std::string why;
  switch (store.Failure) {
    case StoreFailure::None: return {};
    case StoreFailure::ForeignLink:
      why = "the symbolic link is another user's in a shared directory (sticky or writable by "
            "all), and is not followed";
      break;
    case StoreFailure::ReadOnly: why = "the slot file is write-protected"; break;
    case StoreFailure::Unreachable: why = "the way to the slot file cannot be followed"; break;
    case StoreFailure::NoNewFile: why = "no new file can be made beside the slot"; break;
    case StoreFailure::WriteFailed: why = "the record cannot be written"; break;
    case StoreFailure::NotReplaced: why = "the new file cannot replace the slot"; break;
    case StoreFailure::NotKept: why = "the browser's storage refused the record"; break;
    case StoreFailure::NotAFile: why = "the slot is no regular file"; break;
    case StoreFailure::NotRemoved: why = "the file cannot be removed from its directory"; break;
    case StoreFailure::NotLoadable:
      why = "the state is beyond what a lab file may hold, so that it could not be loaded";
      break;
  }
  const std::string slot = std::string("slot ") + store.Digit;
  std::string text;
  if (store.Stored)
    text = slot +
           " stored in its lab file, but its old slot file is left (a load takes the lab "
           "file first): " +
           why;
  else if (store.Removal)
    text = slot + " not stored: its lab file, which a load takes first, cannot be removed: " + why;
  else
    text = slot + " not stored: " + why;
  if (!store.Where.empty()) text += " (" + store.Where.string() + ")";
  if (store.Error != 0) text += ": " + std::string(std::strerror(store.Error));
  return text;
}

SlotRefusal LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir) {
  SlotRefusal why = LoadLabFile(gs, digit, slotDir);
  if (why == SlotRefusal::None) {
    gs.SlotChar = digit;
    return why;
  }
  if (why != SlotRefusal::Missing) return why;
  auto bytes = std::make_unique<RecordBytes>();
  std::size_t got = 0;
  why = ReadSlotFile(slotDir / SlotFileName(digit), *bytes, got);
  if (why != SlotRefusal::None) return why;
  auto rec = std::make_unique<SaveRecord>();
  why = DecodeSlotFile(std::span<const uint8_t>(bytes->data(), got), *rec);
  if (why != SlotRefusal::None) return why;
  ApplyRecord(*rec, gs);
  gs.Lab = LabState{};  // a slot holds no experiment: a plain cube
  gs.SlotChar = digit;
  return SlotRefusal::None;
}

}  // namespace idealgas
