#include "presets/PresetManager.h"

std::unique_ptr<juce::XmlElement> PresetManager::createStateXml()
{
    // Only the copy happens under the parameter tree's lock; the XML is built after it.
    auto document = valueTreeState.copyState().createXml();

    if (document == nullptr)
        return nullptr;

    if (getCustomState)
    {
        const auto customState = getCustomState();

        if (! customState.isVoid())
            document->createNewChildElement ("CustomState")
                ->setAttribute ("data", juce::JSON::toString (customState, juce::JSON::FormatOptions {}));
    }

    document->setAttribute ("currentPreset", getCurrentPreset());
    return document;
}

void PresetManager::restoreStateXml (const juce::XmlElement& document)
{
    // Hosts may hand back documents whose root tag differs only in letter case.
    if (document.hasTagName (valueTreeState.state.getType().toString()))
        valueTreeState.replaceState (juce::ValueTree::fromXml (document));

    if (setCustomState)
        if (const auto* customState = document.getChildByName ("CustomState"))
        {
            const auto data = customState->getStringAttribute ("data");

            if (data.isNotEmpty())
                setCustomState (juce::JSON::parse (data));
        }

    setCurrentPreset (document.getStringAttribute ("currentPreset", "Default"));
}
