#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those that are missing.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail

# The tests (built by default) serve their downloads from a loopback HTTP server (cpp-httplib).
packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libcli11-dev libpng-dev libjpeg-dev libbullet-dev libgettextpo-dev
          libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev
          libegl1 libegl-mesa0 libgl1-mesa-dri
          libcurl4-openssl-dev libpugixml-dev libpcre2-dev libcpp-httplib-dev
          libtinygltf-dev libvorbis-dev libopenal-dev)
if [[ "${1:-build}" == test ]]; then
    # The sanitizer and fuzz builds use clang's runtime; the style check runs clang-format and
    # clang-tidy; the save interoperability test builds a small C# peer with Mono.
    # The window's screenshot tests draw under a virtual X display. A test checks that the
    # committed models are what their Python generator writes.
    # Ninja builds the test script's new build folders, ccache keeps their objects between runs.
    packages+=(clang-14 libclang-rt-14-dev clang-format clang-tidy mono-devel xvfb xauth python3
               ninja-build ccache)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
