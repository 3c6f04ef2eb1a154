#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to a configured build folder: Debian packages,
# JUCE and the VST3 SDK sources, CMake configure. Safe to run again.
#   setup.sh install   the plug-in alone, in build-release/
#   setup.sh test      the plug-in, its tests and benchmarks, in build/
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
purpose=${1:?usage: setup.sh install|test}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
    local list package
    for list in "$@"; do
        grep -vE '^\s*(#|$)' "$root/scripts/$list" | while read -r package; do
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || echo "$package"
        done
    done
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    # A Node.js from elsewhere may bring its own npm; Debian's would replace that Node.js.
    if [[ " $* " == *debian-test-packages.txt* ]] && ! command -v npm > /dev/null; then
        missing+=(npm)
    fi
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

case "$purpose" in
    install)
        install_packages debian-packages.txt
        "$root/scripts/fetch-deps.sh"
        cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
              -DVELLUMIRE_BUILD_TESTS=OFF -DVELLUMIRE_BUILD_BENCHMARKS=OFF
        ;;
    test)
        install_packages debian-packages.txt debian-test-packages.txt
        "$root/scripts/fetch-deps.sh"
        cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
        ;;
    *)
        echo "usage: setup.sh install|test" >&2
        exit 2
        ;;
esac
