#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

// What a VST3 module's factory reports, read through GetPluginFactory as any host does first.
// JUCE's hosting only passes on hashes of the class identifiers; this keeps the raw bytes.
struct Vst3FactoryInfo
{
    using ClassId = std::array<juce::uint8, 16>;

    struct ClassInfo
    {
        ClassId id {};
        juce::String category;
        juce::String name;
    };

    juce::String vendor;
    bool unicode = false;
    std::vector<ClassInfo> classes;

    // Empty if the bundle's binary cannot be loaded or has no factory; the reason goes to error.
    static std::optional<Vst3FactoryInfo> read (const juce::File& bundle, juce::String& error);

    // The 16 bytes the VST3 SDK builds from four 32-bit words on this platform (INLINE_UID).
    static ClassId classIdFromWords (juce::uint32 l1, juce::uint32 l2, juce::uint32 l3, juce::uint32 l4);
};

constexpr juce::uint32 fourCharCode (const char (&code)[5])
{
    return (juce::uint32 (juce::uint8 (code[0])) << 24) | (juce::uint32 (juce::uint8 (code[1])) << 16)
         | (juce::uint32 (juce::uint8 (code[2])) << 8) | juce::uint32 (juce::uint8 (code[3]));
}
