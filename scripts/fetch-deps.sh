#!/usr/bin/env bash
# Fetches JUCE 8 and the VST3 SDK sources from Debian 13 through a private apt
# configuration (the system's own apt sources stay untouched) into .deps/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
juce_wanted="8.0.6+ds-2"

mirror_host() {
    local host
    host=$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
        | grep -oE 'https?://[^ ]+/debian' | grep -v security | head -n 1 || true)
    echo "${host:-http://deb.debian.org/debian}"
}

apt_options() {
    printf '%s\n' -o Dir::Etc::SourceList="$deps/apt/sources.list" \
            -o Dir::Etc::SourceParts=/dev/null \
            -o Dir::State::Lists="$deps/apt/lists" \
            -o Dir::Cache="$deps/apt/cache" \
            -o Debug::NoLocking=1
}

private_apt() {
    local options; mapfile -t options < <(apt_options)
    apt-get "${options[@]}" "$@"
}

private_apt_cache() {
    local options; mapfile -t options < <(apt_options)
    apt-cache "${options[@]}" "$@"
}

prepare_private_apt() {
    mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(mirror_host) trixie main" \
        > "$deps/apt/sources.list"
    if [ ! -e "$deps/apt/updated" ]; then
        private_apt update -o APT::Update::Error-Mode=any
        touch "$deps/apt/updated"
    fi
}

# The exact version when Debian still has it, else the newest 8.x; anything else is an error.
pick_juce_version() {
    local versions
    versions=$(private_apt_cache showsrc juce 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V -r)
    if grep -qx "$juce_wanted" <<<"$versions"; then
        echo "$juce_wanted"; return
    fi
    local newest
    newest=$(grep -E '^8\.' <<<"$versions" | head -n 1 || true)
    if [ -z "$newest" ]; then
        echo "error: Debian 13 offers no JUCE 8.x source (found: ${versions:-nothing})" >&2
        exit 1
    fi
    echo "warning: juce $juce_wanted is gone, using $newest" >&2
    echo "$newest"
}

fetch_juce() {
    [ -f "$deps/juce/CMakeLists.txt" ] && return
    local version work
    version=$(pick_juce_version)
    work="$deps/download/juce"
    rm -rf "$work" "$deps/juce"; mkdir -p "$work"
    (cd "$work" && private_apt source --download-only "juce=$version")
    dpkg-source -x "$work"/juce_*.dsc "$deps/juce"
}

# The mirror may serve the upstream tarballs of vst3sdk without its .dsc, so take
# the tarballs alone, check them against the index and unpack them the way
# Debian's rules lay them out.
fetch_vst3sdk() {
    [ -f "$deps/vst3sdk/CMakeLists.txt" ] && return
    local work="$deps/download/vst3sdk"
    rm -rf "$work" "$deps/vst3sdk"; mkdir -p "$work" "$deps/vst3sdk"
    (cd "$work" && private_apt source --download-only --tar-only vst3sdk)
    check_vst3sdk_sums "$work"
    local main
    main=$(ls "$work"/vst3sdk_*.orig.tar.* | head -n 1)
    tar -xf "$main" -C "$deps/vst3sdk" --strip-components=1
    local part component
    for part in "$work"/vst3sdk_*.orig-*.tar.*; do
        component=${part##*.orig-}; component=${component%%.tar.*}
        mkdir -p "$deps/vst3sdk/$component"
        tar -xf "$part" -C "$deps/vst3sdk/$component" --strip-components=1
    done
    [ -e "$deps/vst3sdk/public.sdk" ] || ln -s public-sdk "$deps/vst3sdk/public.sdk"
}

check_vst3sdk_sums() {
    local work=$1 file name expected
    local record
    record=$(private_apt_cache showsrc vst3sdk | awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on {print $1, $3}')
    for file in "$work"/*.tar.*; do
        name=$(basename "$file")
        expected=$(awk -v n="$name" '$2 == n {print $1; exit}' <<<"$record")
        if [ -z "$expected" ] || [ "$(sha256sum "$file" | cut -d' ' -f1)" != "$expected" ]; then
            echo "error: $name does not match the SHA256 sum of the source index" >&2
            exit 1
        fi
    done
}

prepare_private_apt
fetch_juce
fetch_vst3sdk
