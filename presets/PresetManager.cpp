#include "presets/PresetManager.h"

#include <cmath>

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& name)
    : valueTreeState (parameterTree), pluginName (name)
{
}

juce::File PresetManager::getPresetsFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library")
        .getChildFile (pluginName)
        .getChildFile ("Presets");
}

juce::File PresetManager::getFactoryFolder() const { return getPresetsFolder().getChildFile ("Factory"); }

juce::File PresetManager::getUserFolder() const { return getPresetsFolder().getChildFile ("User"); }

juce::File PresetManager::getPresetFile (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile (name + ".json");
}

// A name is a file name, never a path: getChildFile would follow separators, "." and ".." out of
// the folder, and treats a leading "~" (or a drive letter on Windows) as an absolute path.
bool PresetManager::isPlainFileName (const juce::String& name)
{
    return ! (name.containsAnyOf ("/\\") || name == "." || name == ".." || juce::File::isAbsolutePath (name));
}

juce::String PresetManager::toPresetText (const juce::var& document)
{
    return juce::JSON::toString (document,
                                 juce::JSON::FormatOptions {}
                                     .withSpacing (juce::JSON::Spacing::singleLine)
                                     .withEncoding (juce::JSON::Encoding::utf8)
                                     .withMaxDecimalPlaces (15)
                                     .withIndentLevel (0));
}

juce::String PresetManager::getCurrentPreset() const
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    return currentPreset;
}

void PresetManager::setCurrentPreset (const juce::String& name)
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    currentPreset = name;
}

void PresetManager::resetCurrentPresetIfNamed (const juce::String& name)
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);

    if (currentPreset == name)
        currentPreset = "Default";
}

juce::var PresetManager::createPresetJson() const
{
    auto parameters = std::make_unique<juce::DynamicObject>();

    // A host may have set a parameter to NaN; the file gets the default so that it loads again.
    for (auto* parameter : valueTreeState.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto value = ranged->getValue();
            parameters->setProperty (ranged->getParameterID(),
                                     static_cast<double> (std::isfinite (value) ? value : ranged->getDefaultValue()));
        }

    auto document = std::make_unique<juce::DynamicObject>();
    document->setProperty ("parameters", parameters.release());

    if (getCustomState)
        document->setProperty ("customState", getCustomState());

    document->setProperty ("version", "1.0.0");
    document->setProperty ("plugin", pluginName);
    return document.release();
}

bool PresetManager::applyPresetJson (const juce::var& document)
{
    auto* root = document.getDynamicObject();

    if (root == nullptr)
        return false;

    if (auto* parameters = root->getProperty ("parameters").getDynamicObject())
    {
        // A value such as the text "nan" would reach the audio thread as NaN: refused whole.
        for (const auto& entry : parameters->getProperties())
            if (valueTreeState.getParameter (entry.name.toString()) != nullptr
                && std::isnan (static_cast<double> (entry.value)))
                return false;

        for (const auto& entry : parameters->getProperties())
            if (auto* parameter = valueTreeState.getParameter (entry.name.toString()))
                parameter->setValueNotifyingHost (static_cast<float> (static_cast<double> (entry.value)));
    }

    if (setCustomState && root->hasProperty ("customState"))
        setCustomState (root->getProperty ("customState"));

    return true;
}
