#include "presets/PresetManager.h"

#include <cmath>
#include <set>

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

namespace
{
// JUCE's parser lets an element repeat an attribute: the tree then keeps both values and reads
// the first, but saves only the last.
bool repeatsAProperty (const juce::ValueTree& tree)
{
    std::set<juce::String> names;

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (! names.insert (tree.getPropertyName (i).toString()).second)
            return true;

    for (const auto& child : tree)
        if (repeatsAProperty (child))
            return true;

    return false;
}
} // namespace

// The parameter tree takes a value from every child whose id names a parameter, whatever its tag.
bool PresetManager::setsAParameterToNaN (const juce::ValueTree& tree) const
{
    for (const auto& child : tree)
        if (valueTreeState.getParameter (child.getProperty ("id").toString()) != nullptr
            && std::isnan (static_cast<double> (child.getProperty ("value"))))
            return true;

    return false;
}

void PresetManager::restoreStateXml (const juce::XmlElement& document)
{
    // Hosts may hand back documents whose root tag differs only in letter case.
    if (document.hasTagName (valueTreeState.state.getType().toString()))
    {
        const auto tree = juce::ValueTree::fromXml (document);

        // Refused whole, like a blob that does not parse: a value such as the text "nan" would
        // reach the audio thread, and a repeated attribute would not survive the next save.
        if (repeatsAProperty (tree) || setsAParameterToNaN (tree))
            return;

        valueTreeState.replaceState (tree);
    }

    if (setCustomState)
        if (const auto* customState = document.getChildByName ("CustomState"))
        {
            const auto data = customState->getStringAttribute ("data");

            if (data.isNotEmpty())
                setCustomState (juce::JSON::parse (data));
        }

    setCurrentPreset (document.getStringAttribute ("currentPreset", "Default"));
}
