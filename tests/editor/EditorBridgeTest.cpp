/*
 * Checks the bridge between the processor and the editor's web page. It covers the output level
 * reaching the page as 'outputLevel' events, each slider and the TYPE combo box relay agreeing
 * with its parameter in both directions, and every preset native function answering. Each test
 * opens the editor, waits for the page, and drives it with evaluated script while the message loop
 * runs.
 */
#include "EditorWindow.h"

TEST_F (EditorWindow, SendsTheOutputLevelToThePage)
{
    processor.prepareToPlay (48000.0, 512);
    // A silent block, after which every level the page receives must be -100.
    processBlock (0.0f);

    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());

    evaluate ("window.levels = [];"
              "window.__JUCE__.backend.addEventListener ('outputLevel', level => window.levels.push (level));"
              "true");
    // Collects every event from here on; at least one must arrive within a second.
    ASSERT_TRUE (waitForPage (*browser(), "window.levels.length > 0", 1000));

    const auto silentLevels = evaluateJson ("window.levels");
    ASSERT_TRUE (silentLevels.isArray());

    for (const auto& level : *silentLevels.getArray())
        EXPECT_EQ (static_cast<double> (level), -100.0);

    // The events follow the processor: after a loud block they carry its new level.
    processBlock (0.5f);
    // Read after the loud block, so this is the level that later events must carry.
    const auto loudLevel = static_cast<double> (processor.outputLevelDb.load());
    ASSERT_GT (loudLevel, -100.0);

    // Waits for an event above -100 rather than for the first event, since silent events may still
    // be arriving.
    ASSERT_TRUE (waitForPage (*browser(), "window.levels[window.levels.length - 1] > -100", 1000));
    EXPECT_NEAR (static_cast<double> (evaluate ("window.levels[window.levels.length - 1]")), loudLevel, 1.0e-6);
}

TEST_F (EditorWindow, RelaysCarryEachParameterBothWays)
{
    struct Setting
    {
        const char* id;
        float normalised;
    };

    // Distinct values, so a relay joined to the wrong parameter shows.
    const Setting sliderSettings[] { { "CHARACTER", 0.1f }, { "WET", 0.2f },    { "DRY", 0.3f },  { "DECAY", 0.4f },
                                     { "SIZE", 0.6f },      { "LPFREQ", 0.7f }, { "LPON", 1.0f } };

    for (const auto& setting : sliderSettings)
        processor.valueTreeState.getParameter (setting.id)->setValueNotifyingHost (setting.normalised);

    auto* type = processor.valueTreeState.getParameter ("TYPE");
    // TYPE is a choice: convertTo0to1 turns index 4 into its normalised value.
    type->setValueNotifyingHost (type->convertTo0to1 (4.0f));

    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());
    ASSERT_TRUE (loadFrontEndLibrary());

    // Waits until every relay has its properties from the processor, meaning a non-empty name for
    // each slider and six choices for TYPE.
    ASSERT_TRUE (waitForPage (*browser(),
                              "['CHARACTER', 'WET', 'DRY', 'DECAY', 'SIZE', 'LPFREQ', 'LPON']"
                              ".every (id => window.juceLibrary.getSliderState (id).properties.name !== '')"
                              " && window.juceLibrary.getComboBoxState ('TYPE').properties.choices.length === 6",
                              5000));

    for (const auto& setting : sliderSettings)
    {
        SCOPED_TRACE (setting.id);
        auto* parameter = processor.valueTreeState.getParameter (setting.id);
        // The page's scaled value must equal the parameter's denormalised value, e.g. the value
        // set from 0.2 for WET.
        const auto shown = evaluate ("window.juceLibrary.getSliderState ('" + juce::String (setting.id)
                                     + "').getScaledValue()");
        EXPECT_NEAR (static_cast<double> (shown), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-4);
    }

    EXPECT_EQ (static_cast<int> (evaluate ("window.juceLibrary.getComboBoxState ('TYPE').getChoiceIndex()")), 4);

    // Now the page writes: WET to normalised 0.8 and TYPE to choice 2.
    evaluate ("window.juceLibrary.getSliderState ('WET').setNormalisedValue (0.8);"
              "window.juceLibrary.getComboBoxState ('TYPE').setChoiceIndex (2);"
              "true");

    auto* wet = processor.valueTreeState.getParameter ("WET");
    auto* typeIndex = processor.valueTreeState.getRawParameterValue ("TYPE");
    // The changes reach the processor asynchronously, so the message loop runs until both show or
    // five seconds pass.
    EXPECT_TRUE (runMessageLoopUntil (
        [&] { return std::abs (wet->getValue() - 0.8f) < 1.0e-4f && juce::roundToInt (typeIndex->load()) == 2; },
        5000))
        << "WET " << wet->getValue() << ", TYPE " << typeIndex->load();
}

// Each call's promise settles; a promise left waiting would stall the page's preset bar.
TEST_F (EditorWindow, AnswersEveryPresetCallThatNeedsNoDialog)
{
    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());
    ASSERT_TRUE (loadFrontEndLibrary());

    evaluate ("window.answers = {};"
              "for (const name of ['savePreset', 'loadPreset', 'getPresetList', 'getCurrentPreset',"
              "                    'selectNextPreset', 'selectPreviousPreset', 'deletePreset', 'isFactoryPreset'])"
              "    window.juceLibrary.getNativeFunction (name) ().then (answer => { window.answers[name] = answer; });"
              "true");

    // Eight names give eight keys once every promise has resolved; on failure the keys that did
    // arrive are printed.
    EXPECT_TRUE (waitForPage (*browser(), "Object.keys (window.answers).length === 8", 5000))
        << evaluateJson ("Object.keys (window.answers)").toString();
}
