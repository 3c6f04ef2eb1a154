/*
 * Wraps a JUCE format manager holding only the VST3 format, so tests can scan the built bundle at
 * VELLUMIRE_VST3_BUNDLE and create instances from the descriptions that scan returns.
 */
#include "tests/host/PluginHost.h"

PluginHost::PluginHost()
{
    formats.addFormat (new juce::VST3PluginFormat());
}

juce::File PluginHost::bundle()
{
    return juce::File (VELLUMIRE_VST3_BUNDLE);
}

juce::AudioPluginFormat& PluginHost::vst3Format()
{
    // The constructor adds exactly one format, so index 0 is the VST3 one.
    return *formats.getFormat (0);
}

std::vector<juce::PluginDescription> PluginHost::scan()
{
    juce::OwnedArray<juce::PluginDescription> found;
    vst3Format().findAllTypesForFile (found, bundle().getFullPathName());

    std::vector<juce::PluginDescription> descriptions;

    for (const auto* description : found)
        descriptions.push_back (*description);

    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::createInstance (const juce::PluginDescription& description,
                                                                       double sampleRate,
                                                                       int blockSize)
{
    // Cleared first so that lastError describes only this call's failure.
    error.clear();
    return vst3Format().createInstanceFromDescription (description, sampleRate, blockSize, error);
}
