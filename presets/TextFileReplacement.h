#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content with text, as JUCE's File::replaceWithText does with its default
// arguments (UTF-8, no byte-order mark, line feeds as CR LF), but only once the whole text is
// known to be on disk: JUCE puts its temporary file in place whether or not writing it worked,
// so a full disk or an exceeded quota would leave an empty file where the old one stood.
// On failure the target keeps its old content and the temporary file is removed.
bool replaceFileWithText (const juce::File& target, const juce::String& text);
