#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Safe to run again: it only does what is missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$root/.deps

packages=(
    build-essential cmake ninja-build pkg-config ccache mold dpkg-dev
    juce-modules-source juce-modules-source-data juce-tools
    lua-bitop-dev libboost-dev libusb-1.0-0-dev umockdev libumockdev-dev
    zlib1g-dev libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev
    libasound2-dev libfreetype-dev libfontconfig-dev libgl-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libxtst-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev llvm
    xvfb xauth x11-utils openbox fonts-dejavu-core xdotool
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=()
    for package in "${packages[@]}"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    # An unreachable third-party source must not stop us; a missing Debian index fails the install below.
    as_root apt-get -o Acquire::Retries=3 update || true
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o Acquire::Retries=3 -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
}

# The Debian archives that apt already uses, as source lines; nothing else is assumed. apt knows a source's origin only
# once it has read its index.
debian_sources() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Origin: Debian' 'Component: main' 'Identifier: Packages' |
        awk '{ print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]", $1, $2, "main" }' |
        sort -u
}

# Debian's luabind is built for Lua 5.2 and its static Lua 5.1 cannot go into a shared object, so the build
# compiles both from Debian's source packages. A private source list leaves the system's apt set-up alone.
fetch_sources() {
    [ -d "$deps/lua5.1" ] && [ -d "$deps/luabind" ] && return 0

    local work=$deps/apt package
    rm -rf "$work"
    mkdir -p "$work/lists/partial" "$work/cache" "$work/parts"
    debian_sources >"$work/sources.list"
    if [ ! -s "$work/sources.list" ]; then
        rm -rf "$work"
        echo "setup.sh: apt's configuration has no Debian source (origin Debian, component main) to fetch the" \
            "Lua and luabind sources from. Add the Debian archive to /etc/apt/sources.list.d/ and run" \
            "apt-get update, then run this again." >&2
        exit 1
    fi

    local apt=(apt-get -o Acquire::Retries=3 -o APT::Sandbox::User="$(id -un)"
        -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
        -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
    "${apt[@]}" update
    for package in lua5.1 luabind; do
        (cd "$work" && "${apt[@]}" source --download-only --only-source "$package" &&
            dpkg-source --no-copy -x "$package"_*.dsc "$package")
        rm -rf "${deps:?}/$package"
        mv "$work/$package" "$deps/$package"
    done
    rm -rf "$work"
}

install_packages
fetch_sources
