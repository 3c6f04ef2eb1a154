#pragma once

// The tone filter's mode, chosen from CHARACTER.
enum class ToneMode : int
{
    dark = 0,
    neutral = 1,
    bright = 2
};
