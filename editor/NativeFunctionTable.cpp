#include "editor/VellumireAudioProcessorEditor.h"

namespace
{
// Completes every call at once with the same value, so no promise on the page is left waiting.
juce::WebBrowserComponent::NativeFunction answerWith (const juce::var& value)
{
    return [value] (const juce::Array<juce::var>&, juce::WebBrowserComponent::NativeFunctionCompletion completion)
    {
        completion (value);
    };
}
} // namespace

juce::WebBrowserComponent::Options VellumireAudioProcessorEditor::withNativeFunctions (const Options& options)
{
    const juce::var noPresets { juce::Array<juce::var> {} };

    return options.withNativeFunction ("savePreset", answerWith (false))
        .withNativeFunction ("loadPreset", answerWith (false))
        .withNativeFunction ("getPresetList", answerWith (noPresets))
        .withNativeFunction ("getCurrentPreset", answerWith (juce::String()))
        .withNativeFunction ("selectNextPreset", answerWith (juce::String()))
        .withNativeFunction ("selectPreviousPreset", answerWith (juce::String()))
        .withNativeFunction ("deletePreset", answerWith (false))
        .withNativeFunction ("isFactoryPreset", answerWith (false))
        .withNativeFunction ("savePresetWithDialog", answerWith (false))
        .withNativeFunction ("loadPresetFromFile", answerWith (false));
}
