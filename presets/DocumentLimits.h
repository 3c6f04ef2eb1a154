#pragma once

#include <juce_core/juce_core.h>

// Preset files and host state come from outside. JUCE's JSON and XML parsers recurse once per
// nesting level, and its UTF-8 pointers step past the end of a broken sequence, so text is
// checked here before a parser sees it. Our own documents nest two levels deep.
namespace DocumentLimits
{
constexpr int maxNestingDepth = 256;

// A preset file is a few hundred bytes; anything far larger is not one.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// Whether JUCE's JSON parser can take the text safely: arrays and objects nested no deeper than
// the limit, and no value cut off after its minus sign (the parser then reads past the end).
bool isSafeJson (const juce::String& text);

// Whether the bytes are text that JUCE's XML parser can take safely: valid UTF-8, no document
// type declaration (JUCE expands its entities as markup, without bound), no processing
// instruction but the XML declaration at the start, no references but the five named ones and
// numeric ones to characters, and elements nested no deeper than the limit.
bool isSafeXml (const char* bytes, int numBytes);
} // namespace DocumentLimits
