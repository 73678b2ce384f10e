// Files the programs write replaced whole or not at all: a screenshot or a table that
// could not be written in full (a full disk, say) leaves the file that was there before.
#pragma once

#include <string>
#include <string_view>

namespace idealgas {

// Replaces the file `path` by one holding `bytes`.  They are written to a new file beside
// it (PATH.<pid>-<n>.tmp), flushed to the disk and renamed over it, so that a reader sees
// either the old file or the new one, never a part.  A symbolic link stays one: the file it
// finally points to is replaced.  The replaced file keeps its permission bits; a new one is
// made as any new file (0666 less the umask).  What is no regular file (a terminal,
// /dev/null, a pipe) cannot be replaced and is written into as it is, and so is every name
// under /dev/ and /proc/ (/dev/stdout: where the standard output goes, a file too).  A
// symbolic link another user put into a shared directory (sticky or writable by all) is
// not followed: the write fails, as a slot store does.
//
// On failure the new file is removed, the old one left as it was, and `error` says why:
// "cannot create PATH: <reason>" when no new file could be made beside it (no such
// directory, no permission), "cannot write PATH: <reason>" when it could not be written,
// flushed or renamed.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Writes all of `bytes` to the open file `fd`, again after an interrupted or short write;
// false with errno set when that failed (EIO for a write that wrote nothing).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace idealgas
