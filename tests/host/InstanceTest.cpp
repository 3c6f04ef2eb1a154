/*
 * Loads one hosted instance and checks what a host sees of it. That means one enabled stereo bus
 * each way, named Input and Output, with no MIDI, and a ten-second tail. It also means a parameter
 * list whose eight entries come in the listed order with their default texts and end with the
 * bypass the VST3 wrapper adds.
 */
#include "tests/host/HostedPluginTest.h"

TEST_F (HostedPluginTest, HasOneStereoBusEachWayAndNoMidi)
{
    for (const bool isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");

        // ASSERT ends the checks if the bus count is wrong, so getBus (isInput, 0) below refers to
        // an existing bus.
        ASSERT_EQ (plugin->getBusCount (isInput), 1);
        const auto* bus = plugin->getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), juce::String (isInput ? "Input" : "Output"));
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
    }

    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_F (HostedPluginTest, ReportsTenSecondsOfTail)
{
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 10.0);
}

TEST_F (HostedPluginTest, ShowsOurParametersWithDefaultTextsThenTheWrapperBypass)
{
    struct ExpectedParameter
    {
        juce::String name;
        juce::String defaultText;
    };

    const ExpectedParameter ours[] = {
        { "Type", "Room" },   { "Character", "0.0" }, { "Wet", "25.0" },           { "Dry", "100.0" },
        { "Decay", "1.00" },  { "Size", "50.0" },     { "LP Filter Freq", "200" }, { "LP Filter On", "0" },
    };
    constexpr auto numOurs = static_cast<int> (std::size (ours));

    const auto& parameters = plugin->getParameters();
    // There is one more parameter than ours for the wrapper's bypass, which sits last.
    ASSERT_EQ (parameters.size(), numOurs + 1);

    for (int index = 0; index < numOurs; ++index)
    {
        SCOPED_TRACE (ours[index].name);
        EXPECT_EQ (parameters[index]->getName (100), ours[index].name);
        EXPECT_EQ (parameters[index]->getCurrentValueAsText(), ours[index].defaultText);
    }

    // The VST3 wrapper adds a bypass of its own because the processor declares none.
    auto* bypass = parameters[numOurs];
    EXPECT_EQ (plugin->getBypassParameter(), bypass);
    EXPECT_EQ (bypass->getName (100), juce::String ("Bypass"));
    // At its default value the bypass is off.
    EXPECT_EQ (bypass->getValue(), 0.0f);
}
