#include "presets/PresetManager.h"

#include "presets/DocumentLimits.h"

#include <cmath>
#include <set>

std::unique_ptr<juce::XmlElement> PresetManager::createStateXml()
{
    // Only the copy happens under the parameter tree's lock; the XML is built after it.
    auto tree = valueTreeState.copyState();
    replaceNonFiniteValues (tree);
    auto document = tree.createXml();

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

// A host may set a parameter to NaN, and JUCE keeps it. Such a value would make the saved state
// unreadable and reach the audio thread from a restored one, so it becomes the default. The
// parameter tree takes a value from every child whose id names a parameter, whatever its tag.
void PresetManager::replaceNonFiniteValues (juce::ValueTree& tree) const
{
    for (auto child : tree)
        if (auto* parameter = valueTreeState.getParameter (child.getProperty ("id").toString()))
            if (! std::isfinite (static_cast<float> (child.getProperty ("value"))))
                child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
}

void PresetManager::restoreStateXml (const juce::XmlElement& document)
{
    // Hosts may hand back documents whose root tag differs only in letter case.
    if (document.hasTagName (valueTreeState.state.getType().toString()))
    {
        auto tree = juce::ValueTree::fromXml (document);

        // Refused whole, like a blob that does not parse: a repeated attribute would not survive
        // the next save.
        if (repeatsAProperty (tree))
            return;

        replaceNonFiniteValues (tree);
        valueTreeState.replaceState (tree);
    }

    if (setCustomState)
        if (const auto* customState = document.getChildByName ("CustomState"))
        {
            const auto data = customState->getStringAttribute ("data");

            if (data.isNotEmpty())
                setCustomState (DocumentLimits::isSafeJson (data) ? juce::JSON::parse (data) : juce::var());
        }

    setCurrentPreset (document.getStringAttribute ("currentPreset", "Default"));
}
