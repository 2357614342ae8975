#pragma once

#include <string>
#include <string_view>

namespace zibbo {

/// The parts of a Windows path as the C run time's _splitpath cuts them: drive ("C:" or empty),
/// directory (up to and including the last '\' or '/'), file name, and extension (from the last
/// '.' of the name on, dot included).
struct WindowsPathParts {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
};

WindowsPathParts SplitWindowsPath(std::string_view path);

/// The C run time's _makepath: drive (a ':' added after a lone letter), directory (a '\' added
/// unless it ends in '\' or '/'), name, and extension (a '.' added unless it starts with one).
std::string JoinWindowsPath(const WindowsPathParts& parts);

/// The program's rule for a path from the settings on Windows: a path with a drive letter
/// ("D:\x.wav") is used as it stands; any other is put under `base` (a directory, its '/' made
/// '\' and doubled '\' made single), so "sounds\start.wav" under "C:\Games" is
/// "C:\Games\sounds\start.wav". Pure text work: builds on every platform, so Linux tests hold
/// the Windows rule too.
std::string ResolveWindowsProgramPath(std::string_view base, std::string_view path);

}  // namespace zibbo
