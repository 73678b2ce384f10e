// Where the slot files live when the program is started from the desktop: the user's
// data directory of the program, as the XDG base directories name it.
#pragma once
#include <filesystem>
#include <string>

namespace idealgas {

// $XDG_DATA_HOME/idealgas, or $HOME/.local/share/idealgas when XDG_DATA_HOME is unset,
// empty or not an absolute path (the variables' values as given, null when unset).
// Empty, with the reason in `error`, when neither gives an absolute path.
std::filesystem::path UserDataDir(const char* xdgDataHome, const char* home, std::string& error);

// Makes `dir` and any missing directory above it (mode 0700, as the base directory
// wants), on the path as the kernel resolves it (a ".." after a symbolic link climbs from
// the link's target); true if `dir` is a directory afterwards, else false with the reason
// in `error`.
bool MakeDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace idealgas
