/*
 * Opens and closes twenty editors in a row, half of them before their page has loaded. It then
 * checks that parameters, audio processing and a fresh editor still work.
 */
#include "EditorWindow.h"

TEST_F (EditorWindow, TwentyEditorsInARowLeaveTheProcessorWorking)
{
    processor.prepareToPlay (48000.0, 512);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE ("editor " + std::to_string (round + 1));
        ASSERT_TRUE (openEditor());
        EXPECT_EQ (processor.getActiveEditor(), editor.get());

        // Every other editor closes while its page is still loading.
        if (round % 2 == 0)
        {
            ASSERT_TRUE (waitForPageLoaded());
        }

        closeEditor();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    auto* wet = processor.valueTreeState.getParameter ("WET");
    wet->setValueNotifyingHost (1.0f);
    // Normalised 1.0 reads back as the raw value 100.
    EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue ("WET")->load(), 100.0f);

    processBlock (0.5f);
    // A level above -100 shows that the loud block was processed.
    EXPECT_GT (processor.outputLevelDb.load(), -100.0f);

    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());
}
