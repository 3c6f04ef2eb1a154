#pragma once

#include "MessageLoop.h"

#include <juce_graphics/juce_graphics.h>

// The X server's whole screen, as ImageMagick's import captures it.
inline juce::Image captureScreen (const juce::File& file)
{
    juce::ChildProcess import;

    if (! import.start (juce::StringArray { "import", "-window", "root", file.getFullPathName() }))
        return {};

    runMessageLoopUntil ([&import] { return ! import.isRunning(); }, 20000);
    return import.getExitCode() == 0 ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
}
