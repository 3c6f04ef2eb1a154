#pragma once

#include <juce_core/juce_core.h>

// Which file names a preset name may become, by the rules of the file system it is stored on.
namespace PresetNameRules
{
enum class FileSystem
{
    posix,
    windows
};

#if JUCE_WINDOWS
constexpr FileSystem thisFileSystem = FileSystem::windows;
#else
constexpr FileSystem thisFileSystem = FileSystem::posix;
#endif

// A name is a file name, never a path: getChildFile would follow separators, "." and ".." out of
// the folder, and treats a leading "~" as the home folder on POSIX. On Windows a ":" names a
// drive or a stream, and a device name opens the device instead of a file.
bool isPlainFileName (const juce::String& name, FileSystem fileSystem = thisFileSystem);

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any letter case, which Windows takes as
// the device whatever extension follows.
bool isWindowsDeviceName (const juce::String& fileName);
} // namespace PresetNameRules
