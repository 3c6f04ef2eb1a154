#pragma once

#include "editor/VellumireAudioProcessorEditor.h"

// Calls the editor's native functions directly, as the browser does for the page, so a test can
// see when and how often each one answers.
struct EditorProbe
{
    using Completion = juce::WebBrowserComponent::NativeFunctionCompletion;

    explicit EditorProbe (VellumireAudioProcessorEditor& e) : editor (e) {}

    void call (const juce::String& name, const juce::Array<juce::var>& args, Completion completion)
    {
        const auto functions = editor.withNativeFunctions ({}).getNativeFunctions();
        functions.at (name) (args, std::move (completion));
    }

private:
    VellumireAudioProcessorEditor& editor;
};
