/*
 * Checks how the built VST3 bundle identifies itself: the description a scan produces, and the
 * vendor and class entries read directly from the bundle's factory. The factory check looks up
 * each expected class by category and requires exactly one match. It then compares that class's ID
 * with one built from four 32-bit words, of which only the second differs between the two classes.
 */
#include "tests/host/HostedPluginTest.h"
#include "tests/host/Vst3FactoryInfo.h"

namespace
{
juce::String hex (const Vst3FactoryInfo::ClassId& id)
{
    // Group size 0 gives one unbroken string, and upper case in string form makes a mismatch print
    // readably in the failure message.
    return juce::String::toHexString (id.data(), static_cast<int> (id.size()), 0).toUpperCase();
}
} // namespace

TEST_F (HostedPluginTest, ScanDescribesTheEffect)
{
    EXPECT_EQ (description.pluginFormatName, juce::String ("VST3"));
    EXPECT_EQ (description.name, juce::String ("Vellumire"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Brindell Audio"));
    EXPECT_EQ (description.version, juce::String ("1.5.5"));
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.isInstrument);
}

TEST (Vst3Factory, ReportsVendorAndClassIdentifiers)
{
    juce::String error;
    const auto factory = Vst3FactoryInfo::read (PluginHost::bundle(), error);
    ASSERT_TRUE (factory.has_value()) << error;

    EXPECT_EQ (factory->vendor, juce::String ("Brindell Audio"));
    EXPECT_TRUE (factory->unicode);

    struct ExpectedClass
    {
        juce::String category;
        juce::uint32 secondWord;
    };

    const ExpectedClass expectedClasses[] = {
        { "Audio Module Class", 0x9182FAEB },
        { "Component Controller Class", 0x1234ABCD },
    };

    for (const auto& expected : expectedClasses)
    {
        SCOPED_TRACE (expected.category);

        std::vector<Vst3FactoryInfo::ClassInfo> matches;

        for (const auto& info : factory->classes)
            if (info.category == expected.category)
                matches.push_back (info);

        // ASSERT stops this category's checks when there is not exactly one match, so front()
        // below always has an element.
        ASSERT_EQ (matches.size(), 1u);

        const auto wanted = Vst3FactoryInfo::classIdFromWords (0xABCDEF01,
                                                               expected.secondWord,
                                                               fourCharCode ("BrAu"),
                                                               fourCharCode ("BrVm"));
        EXPECT_EQ (hex (matches.front().id), hex (wanted));
        EXPECT_EQ (matches.front().name, juce::String ("Vellumire"));
    }
}
