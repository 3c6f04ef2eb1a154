#pragma once

#include "plugin/VellumireAudioProcessor.h"

// The host's side of a processor's state: the blob it saves and hands back.
inline juce::MemoryBlock saveState (VellumireAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

inline void restoreState (VellumireAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}
