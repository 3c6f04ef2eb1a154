/*
 * Checks the parameter layout the processor publishes to hosts against a fixed table: order, IDs,
 * names, ranges, skew and defaults, then how normalised values map to plain values and display
 * texts. Tests read parameters either through the processor's flat list or by ID through its value
 * tree state. The helper below turns a missing ID into an exception, so a failed lookup aborts the
 * test instead of dereferencing null. The table's row order must match the host order, because the
 * first test indexes both by the same position.
 */
#include "support/ProcessorFixture.h"

#include <cstring>

namespace
{
// One expected parameter. For linear ranges defaultNormalised is (defaultPlain - start) / (end -
// start): LPFREQ gives (200 - 20) / 380 ≈ 0.4737. DECAY's 0.17529 comes from its skew instead: the
// plain 1.0 sits a third of the way from 0.5 to 2.0, and a third raised to the skew gives 0.17529.
struct ParameterRow
{
    const char* id;
    const char* name;
    float start, end, interval;
    float defaultPlain, defaultNormalised;
    const char* defaultText;
};

// clang-format off
const ParameterRow expectedParameters[] = {
    { "TYPE",      "Type",           0.0f,    5.0f,   1.0f,  1.0f,   0.2f,            "Room" },
    { "CHARACTER", "Character",      -100.0f, 100.0f, 0.1f,  0.0f,   0.5f,            "0.0" },
    { "WET",       "Wet",            0.0f,    100.0f, 0.1f,  25.0f,  0.25f,           "25.0" },
    { "DRY",       "Dry",            0.0f,    100.0f, 0.1f,  100.0f, 1.0f,            "100.0" },
    { "DECAY",     "Decay",          0.5f,    2.0f,   0.01f, 1.0f,   0.17529f,        "1.00" },
    { "SIZE",      "Size",           0.0f,    100.0f, 0.1f,  50.0f,  0.5f,            "50.0" },
    { "LPFREQ",    "LP Filter Freq", 20.0f,   400.0f, 1.0f,  200.0f, 180.0f / 380.0f, "200" },
    { "LPON",      "LP Filter On",   0.0f,    1.0f,   1.0f,  0.0f,   0.0f,            "0" },
};
// clang-format on

juce::RangedAudioParameter& parameter (VellumireAudioProcessor& p, const char* id)
{
    // Throwing lets one helper serve as both lookup and check; gtest reports the uncaught
    // exception as a test failure, with the missing ID in its message.
    auto* found = p.valueTreeState.getParameter (id);
    if (found == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + id);
    return *found;
}
} // namespace

using ParameterLayout = ProcessorFixture;

TEST_F (ParameterLayout, HostSeesTheEightParametersInOrderWithTheirDefaults)
{
    const auto& parameters = processor.getParameters();
    // ASSERT rather than EXPECT because the loop indexes expectedParameters by host position, so a
    // longer list would read past the table.
    ASSERT_EQ (parameters.size(), 8);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        // ASSERT_NE returns from the whole test on a non-ranged parameter, before ranged could be
        // dereferenced.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), expected.id);
        // getName takes a maximum length; 100 is long enough that no expected name is cut.
        EXPECT_EQ (ranged->getName (100), expected.name);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.start);
        EXPECT_FLOAT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        EXPECT_FALSE (range.symmetricSkew);

        // The raw atomic holds the plain value, while getValue and getDefaultValue report the
        // normalised one. Checking both catches a range with wrong ends even when the plain
        // default is right.
        EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue (expected.id)->load(), expected.defaultPlain);
        EXPECT_NEAR (ranged->getValue(), expected.defaultNormalised, 1.0e-5f);
        EXPECT_NEAR (ranged->getDefaultValue(), expected.defaultNormalised, 1.0e-5f);
        EXPECT_EQ (ranged->getCurrentValueAsText(), expected.defaultText);
    }
}

TEST_F (ParameterLayout, DecaySkewIsTheFloatNearest1585)
{
    const float skew = parameter (processor, "DECAY").getNormalisableRange().skew;
    // The exact bit pattern is compared because EXPECT_FLOAT_EQ accepts values within four units
    // in the last place, and this pins the skew to one specific float.
    juce::uint32 bits;
    std::memcpy (&bits, &skew, sizeof bits);
    EXPECT_EQ (bits, 0x3FCAE148u);

    // Every other range is linear, with a skew of 1.
    for (const char* id : { "CHARACTER", "WET", "DRY", "SIZE", "LPFREQ", "LPON" })
        EXPECT_FLOAT_EQ (parameter (processor, id).getNormalisableRange().skew, 1.0f) << id;
}

TEST_F (ParameterLayout, NormalisedValuesMapToPlainValuesAndTexts)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
        const char* text;
    };

    // TYPE and LPON rely on interval snapping. 0.6 × 5 = 3 lands on Spring, and LPON's interval of
    // 1 rounds 0.4 down to 0 and 0.6 up to 1.
    const Case cases[] = {
        { "DECAY", 0.0f, 0.5f, "0.50" },
        { "DECAY", 0.5f, 1.47f, "1.47" }, // 1.469 before the 0.01 interval snaps it
        { "DECAY", 1.0f, 2.0f, "2.00" },
        { "TYPE", 0.0f, 0.0f, "Booth" },
        { "TYPE", 0.6f, 3.0f, "Spring" },
        { "TYPE", 1.0f, 5.0f, "Ambient" },
        { "LPON", 0.4f, 0.0f, "0" },
        { "LPON", 0.6f, 1.0f, "1" },
        { "LPFREQ", 1.0f, 400.0f, "400" },
        { "CHARACTER", 0.0f, -100.0f, "-100.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " at " + std::to_string (c.normalised));
        auto& p = parameter (processor, c.id);
        // Setting through the parameter updates the value tree state's raw atomic. JUCE's
        // convertFrom0to1 snaps to the interval before the value is read back.
        p.setValueNotifyingHost (c.normalised);
        EXPECT_NEAR (processor.valueTreeState.getRawParameterValue (c.id)->load(), c.plain, 1.0e-4f);
        EXPECT_EQ (p.getCurrentValueAsText(), c.text);
    }

    const auto& decayRange = parameter (processor, "DECAY").getNormalisableRange();
    // The unsnapped conversion is 0.5 + 1.5 × 0.5^(1/skew) ≈ 1.469, which the parameter itself
    // snaps to 1.47 above. convertTo0to1 (1.0) ≈ 0.17529 is the inverse that the table uses as
    // DECAY's default.
    EXPECT_NEAR (decayRange.convertFrom0to1 (0.5f), 1.469f, 0.0005f);
    EXPECT_NEAR (decayRange.convertTo0to1 (1.0f), 0.17529f, 1.0e-4f);
}

TEST_F (ParameterLayout, OnlyTheEightIdsAreKnown)
{
    for (const auto& row : expectedParameters)
        EXPECT_NE (processor.valueTreeState.getParameter (row.id), nullptr) << row.id;

    // IDs must match exactly. A change of case, a trailing space, the empty string or an
    // undeclared ID gives null from both lookups.
    for (const char* unknown : { "wet", "Type", "BYPASS", "", "LPFREQ " })
    {
        EXPECT_EQ (processor.valueTreeState.getParameter (unknown), nullptr) << unknown;
        EXPECT_EQ (processor.valueTreeState.getRawParameterValue (unknown), nullptr) << unknown;
    }
}

TEST_F (ParameterLayout, TypeOffersTheSixChoicesInTableOrder)
{
    // TYPE must be a choice parameter. Its list is compared whole, so order matters, and index 1
    // is the default that reads as Room.
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (&parameter (processor, "TYPE"));
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->choices, (juce::StringArray { "Booth", "Room", "Hall", "Spring", "Plate", "Ambient" }));
    EXPECT_EQ (type->getIndex(), 1);
}
