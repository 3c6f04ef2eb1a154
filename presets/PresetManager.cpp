/*
 * Handles the preset side of the processor: the folder layout under the user's home, the JSON text
 * format, the current preset's name behind a spin lock, and conversion between the parameter tree
 * and a JSON document. createPresetJson reads every ranged parameter into a document.
 * applyPresetJson checks all known parameters for NaN before setting any, so a document with a NaN
 * changes no parameter. Names are cleaned of surrogates and out-of-range code points before they
 * are stored.
 */
#include "presets/PresetManager.h"

#include <cmath>

namespace
{
// A lone UTF-16 surrogate, which a file name on Windows may hold, or a code point beyond Unicode
// from a broken UTF-8 file name would go into the state as text that no XML reader takes back.
juce::String withoutLoneSurrogates (const juce::String& name)
{
    juce::String cleaned;

    // Each character is read whole and the pointer moves past it, until the terminating zero.
    for (auto c = name.getCharPointer(); ! c.isEmpty();)
    {
        const auto character = c.getAndAdvance();
        const bool isCharacter = character < 0xd800 || (character > 0xdfff && character <= 0x10ffff);
        // Each bad code point becomes U+FFFD, so the character count stays the same.
        cleaned += isCharacter ? character : static_cast<juce::juce_wchar> (0xfffd);
    }

    return cleaned;
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& name)
    : valueTreeState (parameterTree), pluginName (name)
{
}

juce::File PresetManager::getPresetsFolder() const
{
    // The folder is Library/<plugin name>/Presets under the user's home directory.
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library")
        .getChildFile (pluginName)
        .getChildFile ("Presets");
}

juce::File PresetManager::getFactoryFolder() const { return getPresetsFolder().getChildFile ("Factory"); }

juce::File PresetManager::getUserFolder() const { return getPresetsFolder().getChildFile ("User"); }

juce::File PresetManager::getPresetFile (const juce::File& folder, const juce::String& name)
{
    // The name is used as given, plus ".json": "Whisper" becomes Whisper.json in that folder.
    return folder.getChildFile (name + ".json");
}

juce::String PresetManager::toPresetText (const juce::var& document)
{
    // Written on a single line with no indentation, keeping up to 15 decimal places.
    return juce::JSON::toString (document,
                                 juce::JSON::FormatOptions {}
                                     .withSpacing (juce::JSON::Spacing::singleLine)
                                     .withEncoding (juce::JSON::Encoding::utf8)
                                     .withMaxDecimalPlaces (15)
                                     .withIndentLevel (0));
}

juce::String PresetManager::getCurrentPreset() const
{
    // The string is copied while the lock is held, so a reader never sees a half-assigned name.
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    return currentPreset;
}

void PresetManager::setCurrentPreset (const juce::String& name)
{
    // Cleaning happens before the lock is taken, so the locked section is a single assignment.
    const auto cleaned = withoutLoneSurrogates (name);
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    currentPreset = cleaned;
}

void PresetManager::resetCurrentPresetIfNamed (const juce::String& name)
{
    const auto cleaned = withoutLoneSurrogates (name);
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);

    // The comparison uses the cleaned form, since that is how the name was stored.
    if (currentPreset == cleaned)
        currentPreset = "Default";
}

juce::var PresetManager::createPresetJson() const
{
    auto parameters = std::make_unique<juce::DynamicObject>();

    // A host may have set a parameter to NaN; the file gets the default so that it loads again.
    for (auto* parameter : valueTreeState.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            // getValue is normalised, 0 to 1, the same scale applyPresetJson passes to
            // setValueNotifyingHost.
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

    // A document with no "parameters" object sets no parameter but still applies its custom state
    // and returns true.
    if (auto* parameters = root->getProperty ("parameters").getDynamicObject())
    {
        // A value such as the text "nan" would reach the audio thread as NaN: refused whole.
        for (const auto& entry : parameters->getProperties())
            if (valueTreeState.getParameter (entry.name.toString()) != nullptr
                && std::isnan (static_cast<double> (entry.value)))
                return false;

        // Unknown ids are skipped in both passes, so extra keys in a file are ignored.
        for (const auto& entry : parameters->getProperties())
            if (auto* parameter = valueTreeState.getParameter (entry.name.toString()))
                parameter->setValueNotifyingHost (static_cast<float> (static_cast<double> (entry.value)));
    }

    // Custom state is applied only when a handler is installed and the document holds the key.
    if (setCustomState && root->hasProperty ("customState"))
        setCustomState (root->getProperty ("customState"));

    return true;
}
