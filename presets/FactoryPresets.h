#pragma once

#include <juce_core/juce_core.h>

#include <map>

// One factory preset as the processor hands it to the preset manager for writing.
struct FactoryPreset
{
    juce::String name;

    // Parameter id to normalised value; the map keeps the ids sorted, which is the order of the file.
    std::map<juce::String, float> values;

    juce::var customState;
};
