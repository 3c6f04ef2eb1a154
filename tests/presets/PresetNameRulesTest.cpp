/*
 * Checks isPlainFileName against a table of names, each with its expected answer for POSIX and for
 * Windows. Rows cover path separators, dot names, a leading tilde, drive colons, and reserved
 * device names in any letter case, with an extension or a trailing space. Near misses such as
 * COM0, COM10, LPT and CONSOLE must pass on both systems.
 */
#include <gtest/gtest.h>

#include "presets/PresetNameRules.h"

using PresetNameRules::FileSystem;

TEST (PresetNameRules, NamesThatAreNoPlainFileNameOnTheirFileSystemAreRefused)
{
    struct Case
    {
        const char* name;
        bool plainOnPosix;
        bool plainOnWindows;
    };

    const Case cases[] = {
        { "Hall - Cathedral", true, true },
        { "My.Sound", true, true },
        { "../x", false, false },
        { "a/b", false, false },
        { "a\\b", false, false },
        { ".", false, false },
        { "..", false, false },
        { "~x", false, true },
        { "C:x", true, false },
        { "Mix: Vocals", true, false },
        { "CON", true, false },
        { "con", true, false },
        { "Nul.txt", true, false },
        { "aux.tar.gz", true, false },
        { "PRN ", true, false },
        { "COM1", true, false },
        { "lpt9.json", true, false },
        { "COM0", true, true },
        { "COM10", true, true },
        { "LPT", true, true },
        { "CONSOLE", true, true },
        { "Icon", true, true },
        { "Nullify", true, true },
    };

    for (const auto& c : cases)
    {
        // Adds the name to every failure in this iteration, since both checks share one row.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (PresetNameRules::isPlainFileName (c.name, FileSystem::posix), c.plainOnPosix);
        EXPECT_EQ (PresetNameRules::isPlainFileName (c.name, FileSystem::windows), c.plainOnWindows);
    }
}
