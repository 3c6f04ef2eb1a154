#pragma once

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>

#include "MessageLoop.h"

// Runs a script in the page and waits for its value. Scripts return JSON text when they need
// more than a plain value. A failure or a time-out is reported to the running test.
inline juce::var evaluateInPage (juce::WebBrowserComponent& browser, const juce::String& script, int timeoutMs = 5000)
{
    using Result = juce::WebBrowserComponent::EvaluationResult;

    // Shared with the callback, which may still come after a time-out.
    auto result = std::make_shared<std::optional<Result>>();
    browser.evaluateJavascript (script, [result] (Result answer) { result->emplace (std::move (answer)); });

    if (! runMessageLoopUntil ([result] { return result->has_value(); }, timeoutMs))
    {
        ADD_FAILURE() << "no answer from the page for: " << script;
        return {};
    }

    if (const auto* error = (*result)->getError())
    {
        ADD_FAILURE() << "the page failed on: " << script << "\n" << error->message;
        return {};
    }

    return *(*result)->getResult();
}

// Asks the page the same question until it answers true.
inline bool waitForPage (juce::WebBrowserComponent& browser, const juce::String& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (static_cast<bool> (evaluateInPage (browser, condition)))
            return true;

        runMessageLoopFor (50);
    }

    return false;
}
