// Storing and loading the slot files.  A store goes to a new file beside the slot,
// which is flushed to disk and then renamed over the slot, so the slot on disk is
// always either the old record or the new one.  No failure ends the program.
#include "slots/Slots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "slots/SaveRecord.h"

namespace idealgas {

namespace {

// Draws " " + slot character at the slot row of the parameter panel; a zero
// character (no reset yet) leaves the row blank.
void DrawSlotIndicator(Canvas& cv, char slotChar) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(511, 420, 540, 430);
  cv.SetColor(White);
  cv.MoveTo(510, 420);
  if (slotChar != 0) cv.OutText(std::string(" ") + slotChar);
}

void EraseSlotMessage(Canvas& cv) {
  cv.SetFillStyle(SolidFill, Black);
  cv.Bar(SlotMessageX, SlotMessageY, SlotMessageRight, SlotMessageBottom);
}

void ShowStoreFailed(Canvas& cv, char digit) {
  EraseSlotMessage(cv);
  cv.SetColor(LightRed);
  cv.OutTextXY(SlotMessageX, SlotMessageY,
               std::string("Speichern in Platz ") + digit + " fehlgeschlagen");
  cv.SetColor(White);
}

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

// Opens a fresh file beside `target` that no one else uses; -1 on failure.
int CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself durable; the store has already succeeded, so a failure
// here is not reported.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces `target` by the record, or leaves it as it was and returns false.
bool WriteSlotFile(const std::filesystem::path& target, const RecordBytes& bytes) {
  std::filesystem::path temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(target.parent_path());
  return true;
}

// Reads up to one record from the file; empty reason on success.
std::string ReadSlotFile(const std::filesystem::path& file, RecordBytes& bytes, std::size_t& got) {
  got = 0;
  // Without blocking, so that a pipe under the slot's name cannot hang the setup.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? "Datei fehlt" : "Datei nicht lesbar";
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "Datei nicht lesbar";
  }
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return "Datei nicht lesbar";
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  return {};
}

}  // namespace

std::string SlotFileName(char digit) { return std::string("save") + digit + ".dat"; }

void SaveSlot(GasState& gs, Canvas& cv, char digit, const std::filesystem::path& slotDir) {
  const char previous = gs.SlotChar;
  gs.SlotChar = digit;
  DrawSlotIndicator(cv, digit);

  auto bytes = std::make_unique<RecordBytes>();
  EncodeRecord(gs, *bytes);
  if (WriteSlotFile(slotDir / SlotFileName(digit), *bytes)) {
    EraseSlotMessage(cv);
    return;
  }
  // Nothing was stored: the panel goes back to the slot that holds this run, if any.
  gs.SlotChar = previous;
  DrawSlotIndicator(cv, previous);
  ShowStoreFailed(cv, digit);
}

bool LoadSlot(GasState& gs, char digit, const std::filesystem::path& slotDir, std::string& why) {
  auto bytes = std::make_unique<RecordBytes>();
  std::size_t got = 0;
  why = ReadSlotFile(slotDir / SlotFileName(digit), *bytes, got);
  if (!why.empty()) return false;
  auto rec = std::make_unique<SaveRecord>();
  why = DecodeSlotFile(std::span<const uint8_t>(bytes->data(), got), *rec);
  if (!why.empty()) return false;
  ApplyRecord(*rec, gs);
  gs.SlotChar = digit;
  return true;
}

}  // namespace idealgas
