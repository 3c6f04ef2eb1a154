/*
 * Checks the processor's host state blob directly, without a host. It covers the binary XML
 * layout, round trips into other instances, and how restoreState treats foreign roots, broken
 * headers, documents JUCE's parser cannot take, non-finite values, unusual preset names and the
 * CustomState child. Documents are either parsed and re-encoded (toBlob) or written as raw bytes
 * in the same layout (rawBlob). rawBlob lets texts that JUCE would refuse or change still reach
 * the processor. Refusal tests record the values and preset name first and expect both unchanged
 * afterwards.
 */
#include "presets/PresetTestSupport.h"

#include "presets/DocumentLimits.h"
#include "support/StateBlob.h"

#include <limits>
#include <string>

using HostState = PresetFixture;

namespace
{
juce::MemoryBlock toBlob (const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

// Meant only for text JUCE parses; the tests pass it small single elements.
juce::MemoryBlock toBlob (const juce::String& xml) { return toBlob (*juce::parseXML (xml)); }

// A blob around any bytes of text, built without parsing them.
juce::MemoryBlock rawBlob (const std::string& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    // The saved blob's layout: a four-byte word, the text's length as a 32-bit int, the text, then
    // one zero byte that the length does not count.
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return blob;
}

// A state document whose only parameter value is WET 70, with `inner` inside its root.
std::string stateText (const std::string& inner, const std::string& wetAttributes = R"(value="70.0")")
{
    // currentPreset Bad marks an accepted document, and WET 70 restores as 0.7 normalised when it
    // is accepted.
    return R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters currentPreset="Bad">)" + inner
         + R"(<PARAM id="WET" )" + wetAttributes + "/></Parameters>";
}

std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

std::unique_ptr<juce::XmlElement> savedDocument (VellumireAudioProcessor& processor)
{
    const auto blob = saveState (processor);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
}
} // namespace

TEST_F (HostState, SavedBlobIsJucesBinaryXmlOnOneLine)
{
    const auto blob = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    const auto size = blob.getSize();
    // Eight header bytes plus the closing zero make 9, so more than 9 means there is at least one
    // byte of text.
    ASSERT_GT (size, 9u);

    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 4), "VC2!");
    // The length field counts only the text: the total size minus 4 bytes of magic, 4 of length
    // and the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    // No line-break byte anywhere, so the XML is written on a single line.
    for (size_t i = 0; i < size; ++i)
        ASSERT_TRUE (bytes[i] != '\n' && bytes[i] != '\r') << "line-break byte at " << i;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, static_cast<int> (size - 9));
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters currentPreset="Default">)"));

    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    // Eight children, one PARAM for each parameter, and no CustomState when none was set.
    EXPECT_EQ (document->getNumChildElements(), 8);
    EXPECT_EQ (document->getChildByName ("CustomState"), nullptr);
    // Stored as plain values, so WET's default reads 25.0 and not the normalised 0.25.
    EXPECT_EQ (document->getChildByAttribute ("id", "WET")->getStringAttribute ("value"), "25.0") << "plain values";
}

TEST_F (HostState, StateSavedAfterAPresetLoadRestoresIntoAnotherInstance)
{
    ASSERT_TRUE (presets.loadPreset ("Hall - Cathedral"));
    const auto blob = saveState (processor);

    VellumireAudioProcessor other;
    // The other instance starts at defaults, so this makes sure the restore has something to
    // change.
    ASSERT_NE (normalisedValues (other), normalisedValues (processor));
    restoreState (other, blob);

    EXPECT_EQ (normalisedValues (other), normalisedValues (processor));
    EXPECT_EQ (other.presetManager.getCurrentPreset(), "Hall - Cathedral");
    // Saving the restored instance again gives the identical bytes.
    EXPECT_EQ (saveState (other), blob) << "the restored instance saves the same state";
}

TEST_F (HostState, RootTagIsComparedIgnoringLetterCase)
{
    VellumireAudioProcessor source;
    setNormalised (source, "WET", 0.7f);
    auto document = savedDocument (source);
    // Only the letter case of the root tag changes.
    document->setTagName ("PARAMETERS");

    restoreState (processor, toBlob (*document));

    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.7f);
    // The tag is saved back in the case it was restored with.
    EXPECT_EQ (savedDocument (processor)->getTagName(), "PARAMETERS");
}

TEST_F (HostState, NameComesFromTheDocumentWhateverItsRoot)
{
    struct Case
    {
        const char* xml;
        const char* expectedName;
    };

    // A root other than Parameters leaves the values alone, but the name is still read: from
    // currentPreset when present and Default otherwise. The attribute name is matched with its
    // case, so currentpreset counts as absent.
    const Case cases[] = {
        { R"(<Other currentPreset="Elsewhere"/>)", "Elsewhere" },
        { R"(<Other/>)", "Default" },
        { R"(<Other currentpreset="Elsewhere"/>)", "Default" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        // Each case starts from a loaded preset and a changed WET, so both a name change and
        // untouched values would show.
        ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
        setNormalised (processor, "WET", 0.9f);
        const auto valuesBefore = normalisedValues (processor);

        restoreState (processor, toBlob (c.xml));

        EXPECT_EQ (normalisedValues (processor), valuesBefore) << "a foreign root leaves the parameters alone";
        EXPECT_EQ (presets.getCurrentPreset(), c.expectedName);
    }

    // The parameters' own document without the attribute: replaced, and the name falls back.
    VellumireAudioProcessor source;
    setNormalised (source, "WET", 0.3f);
    auto document = savedDocument (source);
    // Same root with no name: the values restore and the name falls back to Default.
    document->removeAttribute ("currentPreset");

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    restoreState (processor, toBlob (*document));
    EXPECT_EQ (normalisedValues (processor), normalisedValues (source));
    EXPECT_EQ (presets.getCurrentPreset(), "Default");
}

TEST_F (HostState, BlobsWithoutADocumentChangeNothing)
{
    // Built in its own processor; savePreset makes Other the current name, so a successful restore
    // shows up as that name.
    const auto good = []
    {
        VellumireAudioProcessor source;
        setNormalised (source, "DRY", 0.1f);
        source.presetManager.savePreset ("Other");
        return saveState (source);
    }();

    const auto withLength = [&good] (juce::uint32 length)
    {
        auto blob = good;
        // Overwrites bytes 4 to 7, the length field, stored little-endian as the layout reads it.
        static_cast<juce::uint32*> (blob.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return blob;
    };

    const auto withMagic = [&good] (const char* magic)
    {
        auto blob = good;
        // Replaces only the first four bytes, leaving the length and text intact.
        blob.copyFrom (magic, 0, 4);
        return blob;
    };

    juce::MemoryBlock garbage;
    {
        // A well-formed header whose text is plain words; the length 14 matches "not xml at all",
        // and writeString adds a closing zero.
        juce::MemoryOutputStream out (garbage, false);
        out.writeInt (0x21324356);
        out.writeInt (14);
        out.writeString ("not xml at all");
    }

    // "eight bytes" holds a header but no text, and 0x80000000 is negative when read as a signed
    // 32-bit length.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", withMagic ("VC1!") },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "text that is not XML", garbage },
    };

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    setNormalised (processor, "WET", 0.9f);
    const auto valuesBefore = normalisedValues (processor);

    for (const auto& [description, blob] : cases)
    {
        SCOPED_TRACE (description);
        restoreState (processor, blob);

        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
    }

    // Restoring the unedited blob last shows that each refusal came from its edit and not from the
    // blob itself.
    restoreState (processor, good);
    EXPECT_EQ (presets.getCurrentPreset(), "Other") << "the untouched blob does restore";
}

// Each of these once crashed, hung or corrupted the host's instance; refused whole, they change nothing.
TEST_F (HostState, DocumentsJucesParserCannotTakeSafelyChangeNothing)
{
    // Built with rawBlob, since toBlob would have to parse each text first.
    const std::pair<const char*, std::string> cases[] = {
        { "elements nested a million deep", stateText (repeated ("<a>", 1000000) + repeated ("</a>", 1000000)) },
        { "a document type whose entity expands to itself",
          R"(<!DOCTYPE r [ x x x x <!ENTITY a "<b>&a;</b>"> ]>)" + stateText ("&a;") },
        { "a processing instruction followed by text", stateText ("<a><?pi?>text</a>") },
        { "an entity read as markup that ends inside a reference", stateText ("<a>&<M>&#xc;</a>") },
        { "text that is not UTF-8", stateText ("", "value=\"70.0\" note=\"Caf\xc3x\"") },
        { "an attribute given twice", stateText ("", R"(value="70.0" value="20.0")") },
    };

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    const auto valuesBefore = normalisedValues (processor);

    for (const auto& [description, text] : cases)
    {
        SCOPED_TRACE (description);
        restoreState (processor, rawBlob (text));

        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
    }

    // The same wrapper with nothing bad inside restores, so the cases above failed only because of
    // what they added.
    restoreState (processor, rawBlob (stateText ("")));
    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.7f) << "the same document without the fault restores";
    EXPECT_EQ (presets.getCurrentPreset(), "Bad");
}

// A host may set any parameter to NaN. The project must still reopen with everything else.
TEST_F (HostState, ParameterSetToNaNIsSavedAsItsDefaultAndTheRestRestores)
{
    ASSERT_TRUE (presets.loadPreset ("Hall - Cathedral"));
    setNormalised (processor, "SIZE", 0.9f);
    setNormalised (processor, "WET", std::numeric_limits<float>::quiet_NaN());
    const auto blob = saveState (processor);

    // No spelling of NaN, in any letter case, appears anywhere in the saved blob.
    EXPECT_FALSE (blob.toString().containsIgnoreCase ("nan"));

    VellumireAudioProcessor reopened;
    restoreState (reopened, blob);

    auto expected = normalisedValues (processor);
    // WET reopens at 0.25, its default, and every other value, SIZE 0.9 included, restores as
    // saved.
    expected["WET"] = 0.25f;
    EXPECT_EQ (normalisedValues (reopened), expected);
    EXPECT_EQ (reopened.presetManager.getCurrentPreset(), "Hall - Cathedral");
}

TEST_F (HostState, ValuesThatAreNotFiniteRestoreAsTheParametersDefaults)
{
    // -1e40 is finite as a double but beyond float's range of about 3.4e38. The last case shows
    // that an entry is matched by its id whatever its element is named.
    const std::pair<const char*, std::string> cases[] = {
        { "not a number", stateText (R"(<PARAM id="SIZE" value="90.0"/>)", R"(value="nan")") },
        { "negative not a number", stateText (R"(<PARAM id="SIZE" value="90.0"/>)", R"(value="-nan")") },
        { "infinite", stateText (R"(<PARAM id="SIZE" value="90.0"/>)", R"(value="inf")") },
        { "beyond a float", stateText (R"(<PARAM id="SIZE" value="90.0"/>)", R"(value="-1e40")") },
        { "in an element of another name", stateText (R"(<Other id="SIZE" value="90.0"/>)", R"(value="NaN")") },
    };

    VellumireAudioProcessor fresh;
    // Parameters the document does not name go back to defaults, overwriting the preset loaded
    // first, so the expectation is the defaults with SIZE at 0.9.
    auto expected = normalisedValues (fresh);
    expected["SIZE"] = 0.9f;

    for (const auto& [description, text] : cases)
    {
        SCOPED_TRACE (description);
        ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));

        restoreState (processor, rawBlob (text));

        EXPECT_EQ (normalisedValues (processor), expected);
        // Each document is accepted despite its WET value, so the name becomes Bad.
        EXPECT_EQ (presets.getCurrentPreset(), "Bad");
        EXPECT_FALSE (saveState (processor).toString().containsIgnoreCase ("nan"));
    }
}

// Whatever a preset's name holds, the state saved with it must read back.
TEST_F (HostState, StateSavedWithAnyPresetNameRestores)
{
    // 0xd83c is a high surrogate with no low one after it, so the name is invalid UTF-16.
    const auto loneSurrogate = juce::String::charToString (static_cast<juce::juce_wchar> (0xd83c));
    const juce::String names[] = {
        "Tom & Jerry", "a < b > c", "say \"hi\"", "it's", "tab\there", "two\nlines",
        juce::String::fromUTF8 ("\xf0\x9f\x8e\x9b Pad"), juce::String::fromUTF8 ("Caf\xc3\xa9 Gr\xc3\xb6\xc3\x9f" "e"),
        "Broken " + loneSurrogate,
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        setNormalised (processor, "WET", 0.6f);
        // Saving and then reloading the preset makes this name current before the state is saved.
        ASSERT_TRUE (presets.savePreset (name));
        resetToDefaults (processor);
        ASSERT_TRUE (presets.loadPreset (name));
        const auto blob = saveState (processor);

        VellumireAudioProcessor reopened;
        restoreState (reopened, blob);

        EXPECT_EQ (reopened.presetManager.getCurrentPreset(), presets.getCurrentPreset());
        EXPECT_EQ (normalisedValues (reopened), normalisedValues (processor));
        // The reopened instance saves identical bytes, so the name survives a second round trip.
        EXPECT_EQ (saveState (reopened), blob);
    }

    // presets ends on the last name in the list, the one with the lone surrogate.
    EXPECT_EQ (presets.getCurrentPreset(), "Broken " + juce::String::charToString (static_cast<juce::juce_wchar> (0xfffd)))
        << "the lone surrogate becomes the replacement character";
}

TEST_F (HostState, CustomStateJucesParserCannotTakeSafelyArrivesAsVoid)
{
    juce::Array<juce::var> received;
    // Collects every value the processor hands to setCustomState during a restore.
    presets.setCustomState = [&received] (const juce::var& value) { received.add (value); };
    const auto withoutCustomState = savedDocument (processor);

    // A million open brackets, a number cut off after its minus sign, and a valid object, each
    // placed in the data attribute.
    for (const auto& data : { juce::String::repeatedString ("[", 1000000), juce::String ("{\"mode\": -"),
                                     juce::String ("{\"mode\": 2}") })
    {
        // A fresh copy each time, so each restore sees only one CustomState child.
        auto document = std::make_unique<juce::XmlElement> (*withoutCustomState);
        document->createNewChildElement ("CustomState")->setAttribute ("data", data);
        restoreState (processor, toBlob (*document));
    }

    // All three restores deliver a value; the two unparsable ones arrive as void instead of
    // stopping the restore.
    ASSERT_EQ (received.size(), 3);
    EXPECT_TRUE (received[0].isVoid()) << "nested too deep";
    EXPECT_TRUE (received[1].isVoid()) << "cut off after a minus sign";
    EXPECT_EQ (int (received[2]["mode"]), 2);
}

TEST_F (HostState, NestingUpToTheLimitRestores)
{
    // The root is the first level.
    const auto nested = [] (int levels) { return repeated ("<a x='1'>", levels) + repeated ("</a>", levels); };

    // maxNestingDepth elements inside the Parameters root give a depth one past the limit, so the
    // document is refused and the name stays at its starting Default.
    restoreState (processor, rawBlob (stateText (nested (DocumentLimits::maxNestingDepth))));
    EXPECT_EQ (presets.getCurrentPreset(), "Default") << "one level too deep";

    // One fewer element reaches exactly the limit and restores.
    restoreState (processor, rawBlob (stateText (nested (DocumentLimits::maxNestingDepth - 1))));
    EXPECT_EQ (presets.getCurrentPreset(), "Bad");
    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.7f);
}

TEST_F (HostState, RestoredCustomStateChildIsWrittenBackUnchanged)
{
    auto document = savedDocument (processor);
    // The JSON keeps its line breaks inside the attribute value.
    document->createNewChildElement ("CustomState")->setAttribute ("data", "{\n  \"mode\": 2\n}");

    restoreState (processor, toBlob (*document));

    const auto saved = savedDocument (processor);
    const auto* custom = saved->getChildByName ("CustomState");
    ASSERT_NE (custom, nullptr);
    // The text is written back as it arrived, newlines included, without being reformatted.
    EXPECT_EQ (custom->getStringAttribute ("data"), "{\n  \"mode\": 2\n}");
    // Nine children: the eight PARAM elements plus CustomState.
    EXPECT_EQ (saved->getNumChildElements(), 9);
}
