#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

#include "presets/FactoryPresets.h"

// The preset side of one processor: preset files under the home folder, the current preset's
// name, and the document the host stores with its project.
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& name);

    juce::File getPresetsFolder() const;

    // Read by the message thread and by the host's state thread, so always copied under a lock.
    juce::String getCurrentPreset() const;

    juce::var createPresetJson() const;
    bool applyPresetJson (const juce::var& document);

    bool isFactoryPreset (const juce::String& name) const;
    bool savePreset (const juce::String& name);
    bool loadPreset (const juce::String& name);
    bool loadPresetFromFile (const juce::File& file);
    bool deletePreset (const juce::String& name);
    juce::StringArray getPresetList() const;
    juce::String getNextPresetName() const;
    juce::String getPreviousPresetName() const;

    void writeFactoryPresets (const std::vector<FactoryPreset>& presets);

    std::unique_ptr<juce::XmlElement> createStateXml();
    void restoreStateXml (const juce::XmlElement& document);

private:
    juce::File getFactoryFolder() const;
    juce::File getUserFolder() const;
    static juce::File getPresetFile (const juce::File& folder, const juce::String& name);
    // Empty names are refused silently, names that are paths with a log line.
    static bool acceptName (const juce::String& name);
    static juce::String toPresetText (const juce::var& document);

    bool applyPresetFile (const juce::File& file);
    void replaceNonFiniteValues (juce::ValueTree& tree) const;
    juce::String getNeighbourPresetName (int step) const;

    void setCurrentPreset (const juce::String& name);
    void resetCurrentPresetIfNamed (const juce::String& name);

    juce::AudioProcessorValueTreeState& valueTreeState;
    const juce::String pluginName;
    juce::String currentPreset { "Default" };
    mutable juce::SpinLock currentPresetLock;

public:
    // Optional extra state carried by preset files and the host document; nothing installs them yet.
    std::function<juce::var()> getCustomState;
    std::function<void (const juce::var&)> setCustomState;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
