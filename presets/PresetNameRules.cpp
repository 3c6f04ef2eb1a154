/*
 * Decides whether a preset name can stand as a single file name in its folder, with the POSIX and
 * Windows rules kept apart so either can be checked on any platform.
 */
#include "presets/PresetNameRules.h"

namespace PresetNameRules
{
bool isPlainFileName (const juce::String& name, FileSystem fileSystem)
{
    if (name.containsAnyOf ("/\\") || name == "." || name == "..")
        return false;

    if (fileSystem == FileSystem::posix)
        return ! name.startsWithChar ('~');

    return ! (name.containsChar (':') || isWindowsDeviceName (name));
}

bool isWindowsDeviceName (const juce::String& fileName)
{
    // Windows also drops the spaces that end the name before its extension.
    const auto base = fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;

    // Only four-character bases ending in 1 to 9 count: "COM1" matches, while "COM0" and "COM10"
    // do not.
    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT"))
        && base.getLastCharacter() >= '1' && base.getLastCharacter() <= '9';
}
} // namespace PresetNameRules
