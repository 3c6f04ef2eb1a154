#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

// Answers the embedded browser's requests from the page resources compiled into the module.
// Every answer is a fresh copy; an unknown path yields nothing and one log line.
std::optional<juce::WebBrowserComponent::Resource> provideResource (const juce::String& path);
