#pragma once

// Each parameter's default plain value: where the layout starts, and what the audio thread
// reads in place of a value that is not a number.
namespace ParameterDefaults
{
constexpr int type = 1; // Room
constexpr float character = 0.0f;
constexpr float wet = 25.0f;
constexpr float dry = 100.0f;
constexpr float decay = 1.0f;
constexpr float size = 50.0f;
constexpr float lowCutHz = 200.0f;
constexpr float lowCutOn = 0.0f;
} // namespace ParameterDefaults
