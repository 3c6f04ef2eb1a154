#include "presets/PresetManager.h"

#include "presets/TextFileReplacement.h"

namespace
{
juce::var createFactoryDocument (const FactoryPreset& preset, const juce::String& pluginName)
{
    auto parameters = std::make_unique<juce::DynamicObject>();

    for (const auto& [id, value] : preset.values)
        parameters->setProperty (id, static_cast<double> (value));

    auto document = std::make_unique<juce::DynamicObject>();
    document->setProperty ("parameters", parameters.release());

    if (! preset.customState.isVoid())
        document->setProperty ("customState", preset.customState);

    document->setProperty ("version", "1.0.0");
    document->setProperty ("plugin", pluginName);
    document->setProperty ("factory", true);
    return document.release();
}
} // namespace

// Runs on every construction, so an edited or deleted factory file gets its content back.
// A file that cannot be written is passed over; the count still names every record handed in.
void PresetManager::writeFactoryPresets (const std::vector<FactoryPreset>& presets)
{
    const auto folder = getFactoryFolder();
    folder.createDirectory();

    for (const auto& preset : presets)
        replaceFileWithText (getPresetFile (folder, preset.name),
                             toPresetText (createFactoryDocument (preset, pluginName)));

    juce::Logger::writeToLog ("[PresetManager] Factory presets initialized: " + juce::String (presets.size()));
}
