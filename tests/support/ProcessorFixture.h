/*
 * Test base that owns one processor, a probe onto it and an empty MIDI buffer, with helpers to set
 * parameters by plain value and run blocks. Tests call prepare before running blocks; ReverbType
 * names the TYPE choice indices.
 */
#pragma once

#include <gtest/gtest.h>

#include "plugin/VellumireAudioProcessor.h"
#include "support/EngineProbe.h"

// The TYPE choices, by index.
enum ReverbType
{
    booth,
    room,
    hall,
    spring,
    plate,
    ambient
};

// A processor with helpers to set plain parameter values and run blocks.
class ProcessorFixture : public testing::Test
{
protected:
    VellumireAudioProcessor processor;
    // Declared after processor, so the probe binds to an already constructed processor.
    EngineProbe probe { processor };
    juce::MidiBuffer midi;

    void setPlain (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.valueTreeState.getParameter (id);
        // The plain value is mapped through the parameter's own range to 0..1; id must name an
        // existing parameter, since getParameter gives null otherwise.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void prepare (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void runBlock (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); }

    void runSilentBlock (int channels = 2, int samples = 64)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        buffer.clear();
        runBlock (buffer);
    }
};
