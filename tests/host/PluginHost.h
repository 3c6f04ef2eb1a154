#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// Loads the built bundle the way a host does: scans the file for plug-in types through
// JUCE's VST3 format, then creates instances from a description it found.
class PluginHost
{
public:
    PluginHost();

    static juce::File bundle();

    std::vector<juce::PluginDescription> scan();

    // A new instance on every call; nullptr if loading failed, with the reason in lastError().
    std::unique_ptr<juce::AudioPluginInstance> createInstance (const juce::PluginDescription& description,
                                                               double sampleRate,
                                                               int blockSize);

    const juce::String& lastError() const { return error; }

private:
    juce::AudioPluginFormat& vst3Format();

    juce::AudioPluginFormatManager formats;
    juce::String error;
};
