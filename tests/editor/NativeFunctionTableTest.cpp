/*
 * Drives the editor's preset native functions from the page and from a direct probe, checking the
 * registered names, each answer and the current preset that follows it. The page tests go through
 * callInOrder, which awaits each call in turn and gives back JSON text, so answers compare as
 * strings such as "\"Default\"" or "true". Where a test needs user presets it writes them before
 * opening the page, so they are on disk when the editor comes up. The last test skips the page and
 * calls the functions through EditorProbe, closing the two dialog functions through the fake
 * zenity.
 */
#include "EditorProbe.h"
#include "PresetBridge.h"

namespace
{
// The file name without .json is the preset's name, so "12.json" is the preset the tables below
// call 12.
void writeUserPreset (const juce::File& userFolder, const juce::String& name)
{
    userFolder.createDirectory();
    userFolder.getChildFile (name + ".json").replaceWithText (R"({"parameters": {"WET": 0.5}, "version": "1.0.0"})");
}

// The page's JSON.stringify of a list of names.
juce::String toPageJson (const juce::StringArray& names)
{
    juce::StringArray quoted;

    for (const auto& name : names)
        quoted.add (juce::JSON::toString (name));

    // No spaces after the commas, as JSON.stringify writes none, so the text matches the page's
    // answer exactly.
    return "[" + quoted.joinIntoString (",") + "]";
}

// Joining both lists lets one comparison show every answer side by side; a missing or extra answer
// changes the text and fails as well.
void expectAnswers (const juce::StringArray& answers, const juce::StringArray& expected)
{
    EXPECT_EQ (answers.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}
} // namespace

TEST_F (PresetBridge, RegistersTheTenFunctionsByTheirNames)
{
    ASSERT_TRUE (openPage());

    // Sorting makes the check independent of the order the functions were registered in.
    const auto registered = evaluateJson ("[...window.__JUCE__.initialisationData.__juce__functions].sort()");
    ASSERT_TRUE (registered.isArray());

    juce::StringArray names;

    for (const auto& name : *registered.getArray())
        names.add (name.toString());

    EXPECT_EQ (names.joinIntoString (", "),
               "deletePreset, getCurrentPreset, getPresetList, isFactoryPreset, loadPreset, loadPresetFromFile,"
               " savePreset, savePresetWithDialog, selectNextPreset, selectPreviousPreset");
}

// Each call is followed by getCurrentPreset, so a failure that moved the current preset shows.
TEST_F (PresetBridge, TakesTheFirstArgumentsTextAsTheNameAndKeepsTheCurrentPresetOnFailure)
{
    // Presets named 12 and 1 show how non-text arguments become names: loadPreset (12) makes "12"
    // current and loadPreset (true) makes "1" current.
    writeUserPreset (userFolder(), "12");
    writeUserPreset (userFolder(), "1");
    ASSERT_TRUE (openPage());

    struct Row
    {
        const char* call;
        const char* answer;
        const char* currentAfter;
    };

    // No argument, null or undefined fail; extra arguments are ignored; saving under a factory
    // name fails; deletePreset (true, 12) deletes 1 and keeps 12, then deleting the current 12
    // puts Default back.
    const Row rows[] {
        { "getCurrentPreset ()", "\"Default\"", "Default" },
        { "loadPreset ()", "false", "Default" },
        { "loadPreset (null)", "false", "Default" },
        { "loadPreset (undefined)", "false", "Default" },
        { "loadPreset (12)", "true", "12" },
        { "loadPreset (true)", "true", "1" },
        { "loadPreset (false)", "false", "1" },
        { "loadPreset ('Hall - Theater', 'Room - Studio A')", "true", "Hall - Theater" },
        { "loadPreset ('No Such Preset')", "false", "Hall - Theater" },
        { "savePreset ()", "false", "Hall - Theater" },
        { "savePreset (null)", "false", "Hall - Theater" },
        { "savePreset ('Hall - Cathedral')", "false", "Hall - Theater" },
        { "savePreset (12, 'Other')", "true", "12" },
        { "isFactoryPreset ()", "false", "12" },
        { "isFactoryPreset (null)", "false", "12" },
        { "isFactoryPreset (12)", "false", "12" },
        { "isFactoryPreset ('Hall - Theater', false)", "true", "12" },
        { "deletePreset ()", "false", "12" },
        { "deletePreset (null)", "false", "12" },
        { "deletePreset ('Hall - Theater')", "false", "12" },
        { "deletePreset (true, 12)", "true", "12" },
        { "deletePreset (12)", "true", "Default" },
        { "getCurrentPreset ('Hall - Theater')", "\"Default\"", "Default" },
    };

    juce::StringArray calls;

    for (const auto& row : rows)
    {
        // Interleaving puts each row's answer at index 2i and the current preset right after it at
        // 2i + 1.
        calls.add (row.call);
        calls.add ("getCurrentPreset ()");
    }

    const auto answers = callInOrder (calls);
    // Checked first so the indexing below stays within the answers.
    ASSERT_EQ (answers.size(), calls.size());

    for (int i = 0; i < static_cast<int> (std::size (rows)); ++i)
    {
        SCOPED_TRACE (rows[i].call);
        EXPECT_EQ (answers[2 * i], rows[i].answer);
        // The current preset comes back as a JSON string, so Default is compared as "Default" with
        // its quotes.
        EXPECT_EQ (answers[2 * i + 1], juce::JSON::toString (rows[i].currentAfter));
    }

    // Nothing was written under an empty name, and the factory preset survived its delete.
    EXPECT_TRUE (userFolder().findChildFiles (juce::File::findFiles, false).isEmpty());
    EXPECT_TRUE (factoryFolder().getChildFile ("Hall - Theater.json").existsAsFile());
}

TEST_F (PresetBridge, ListsAndStepsWithoutLoadingAndFallsBackToTheCurrentNameWhenNoPresetIsLeft)
{
    writeUserPreset (userFolder(), "My Hall");
    ASSERT_TRUE (openPage());

    const auto names = presets().getPresetList();
    // The indexes below rely on exactly 25 names, so the last is names[24] and the one before it
    // names[23].
    ASSERT_EQ (names.size(), 25);
    ASSERT_TRUE (names.contains ("My Hall"));

    const auto list = toPageJson (names);
    const auto first = juce::JSON::toString (names[0]);
    const auto secondLast = juce::JSON::toString (names[23]);
    const auto last = juce::JSON::toString (names[24]);

    const auto answers = callInOrder ({ "getPresetList ()",
                                        "getPresetList ('Hall', 1)",
                                        "selectNextPreset ()",
                                        "selectNextPreset ('My Hall')",
                                        "selectPreviousPreset ()",
                                        "getCurrentPreset ()",
                                        "loadPreset (" + last + ")",
                                        "selectNextPreset ()",
                                        "selectPreviousPreset ()",
                                        "getCurrentPreset ()" });

    // From Default, which is not in the list, both directions give the first name and nothing
    // loads, so the current preset stays Default; after loading the last name, next wraps to the
    // first and previous gives names[23], while the current preset stays the last.
    expectAnswers (answers, { list, list, first, first, first, "\"Default\"", "true", first, secondLast, last });

    // Both folders gone while the plug-in runs.
    ASSERT_TRUE (presetsFolder().deleteRecursively());

    // With no preset files left the list is empty and both steps answer the current name, which is
    // still the last.
    expectAnswers (callInOrder ({ "getPresetList ()", "selectNextPreset ()", "selectPreviousPreset ()" }),
                   { "[]", last, last });
}

// Eight answer before they return; the two dialogs answer once, when their dialog closes.
TEST_F (PresetBridge, EachFunctionAnswersExactlyOnce)
{
    ASSERT_TRUE (openEditor());
    // The probe calls the functions from C++, so the page need not have loaded.
    EditorProbe probe (dynamic_cast<VellumireAudioProcessorEditor&> (*editor));

    const juce::Array<juce::var> argumentCases[] { {}, { juce::var() }, { 12 }, { true }, { "Hall - Theater", 1 } };

    for (const auto* name : { "savePreset",
                              "loadPreset",
                              "getPresetList",
                              "getCurrentPreset",
                              "selectNextPreset",
                              "selectPreviousPreset",
                              "deletePreset",
                              "isFactoryPreset" })
    {
        for (const auto& args : argumentCases)
        {
            SCOPED_TRACE (juce::String (name) + " " + juce::JSON::toString (args, true));
            int answers = 0;
            // The counter is captured by reference and read as soon as call returns, so each of
            // these eight must have answered by then.
            probe.call (name, args, [&answers] (const juce::var&) { ++answers; });
            EXPECT_EQ (answers, 1);
        }
    }

    int dialog = 0;

    for (const auto* name : { "savePresetWithDialog", "loadPresetFromFile" })
    {
        SCOPED_TRACE (name);
        // These answers come later from the message loop, so the counter is shared with the
        // completion and outlives this iteration.
        auto answers = std::make_shared<int> (0);
        probe.call (name, { "ignored" }, [answers] (const juce::var&) { ++*answers; });
        EXPECT_EQ (*answers, 0);

        // The fake numbers dialogs from 1 in opening order, so the save dialog is 1 and the load
        // dialog 2.
        ASSERT_TRUE (zenity.waitForDialog (++dialog));
        zenity.cancel (dialog);
        EXPECT_TRUE (runMessageLoopUntil ([answers] { return *answers > 0; }, 5000));
        // Running on after the first answer gives a second, late answer time to be counted.
        runMessageLoopFor (300);
        EXPECT_EQ (*answers, 1);
    }
}
