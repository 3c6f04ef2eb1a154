#include "plugin/ReverbTypeTable.h"

namespace
{
constexpr int filterNone = static_cast<int> (TypeFilterKind::none);
constexpr int filterHighShelf = static_cast<int> (TypeFilterKind::highShelf);
constexpr int filterPeak = static_cast<int> (TypeFilterKind::peak);
constexpr int filterHighPass = static_cast<int> (TypeFilterKind::highPass);
} // namespace

// clang-format off
const std::array<ReverbTypeSettings, numReverbTypes> reverbTypeTable {{
    // room   damp   width  preMs  taps  early  lfoHz  diffuse shimmer freqHz  gainDb  Q      filter
    { 0.15f,  0.85f, 0.6f,  3.0f,  0.3f, 0.2f,  0.0f,  false,  false,  150.0f,  0.0f, 0.707f, filterHighPass },  // Booth
    { 0.5f,   0.5f,  1.0f,  15.0f, 1.0f, 0.4f,  0.0f,  false,  false,  0.0f,    0.0f, 0.707f, filterNone },      // Room
    { 0.85f,  0.25f, 1.0f,  50.0f, 2.0f, 0.5f,  0.15f, false,  false,  3000.0f, -2.0f, 0.5f,  filterHighShelf }, // Hall
    { 0.35f,  0.4f,  0.7f,  20.0f, 0.5f, 0.15f, 4.5f,  true,   false,  800.0f,  4.0f, 2.5f,   filterPeak },      // Spring
    { 0.65f,  0.3f,  1.0f,  8.0f,  0.6f, 0.6f,  0.0f,  false,  true,   5000.0f, 3.0f, 0.707f, filterHighShelf }, // Plate
    { 0.95f,  0.1f,  1.0f,  35.0f, 2.5f, 0.3f,  0.4f,  false,  false,  2500.0f, -3.0f, 0.5f,  filterHighShelf }, // Ambient
}};
// clang-format on
