#pragma once

#include <juce_core/juce_core.h>

// The folder where the WebView2 back end keeps its profile: the user's temporary folder itself.
// Other back ends ignore it.
juce::File browserUserDataFolder();
