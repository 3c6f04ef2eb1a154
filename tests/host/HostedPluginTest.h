#pragma once

#include "tests/host/PluginHost.h"

#include <gtest/gtest.h>

// Scans the bundle and loads one instance, as a host does when a project opens.
class HostedPluginTest : public testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        const auto found = host.scan();
        ASSERT_EQ (found.size(), 1u) << "plug-in types in " << PluginHost::bundle().getFullPathName();
        description = found.front();

        plugin = freshInstance();
        ASSERT_NE (plugin, nullptr) << host.lastError();
    }

    // Another independent instance, e.g. to restore a state saved from `plugin`.
    std::unique_ptr<juce::AudioPluginInstance> freshInstance()
    {
        return host.createInstance (description, sampleRate, blockSize);
    }

    PluginHost host;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
