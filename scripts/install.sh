#!/usr/bin/env bash
# Builds the plug-in in Release and installs it as ~/.vst3/Vellumire.vst3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" install
cmake --build "$root/build-release" --target Vellumire_VST3 -j"$(nproc)"

bundle="$root/build-release/Vellumire_artefacts/Release/VST3/Vellumire.vst3"
destination="$HOME/.vst3"
mkdir -p "$destination"
rm -rf "$destination/Vellumire.vst3"
cp -a "$bundle" "$destination/"
echo "Installed $destination/Vellumire.vst3"
