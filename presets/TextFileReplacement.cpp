#include "presets/TextFileReplacement.h"

namespace
{
bool writeWholly (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    const auto written = out.write (bytes.getData(), bytes.getSize());
    out.flush();

    // A short write leaves no error status behind, so the size on disk has the last word.
    return written && out.getStatus().wasOk() && file.getSize() == static_cast<juce::int64> (bytes.getSize());
}
} // namespace

bool replaceFileWithText (const juce::File& target, const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, "\r\n");

    // Removes the temporary file when it goes out of scope, unless it took the target's place.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    return writeWholly (temporary.getFile(), bytes.getMemoryBlock())
        && temporary.overwriteTargetFileWithTemporary();
}
