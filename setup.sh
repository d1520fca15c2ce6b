#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds T596 Tarvolo (Release), installs
# the VST3 plug-in into ~/.vst3 and the user guides into the documents folder's
# Corvane/T596 Tarvolo/User Guides, and cross-builds the Windows x64 VST3 module
# into build-windows (with the user guides next to it). Safe to run again: it
# only installs what is missing and rebuilds what changed.
set -euo pipefail

cd "$(dirname "$0")"

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    # Applies cmake/patches/juce_VST3_Wrapper.patch to JUCE's VST3 wrapper.
    patch
    juce-modules-source juce-tools
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
    libgl1-mesa-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-inter fonts-dejavu-core fonts-droid-fallback
    # The engine benchmark's reference EQ (x42 fil4, an LV2 plug-in).
    x42-plugins
    # The user guides: WeasyPrint renders them, Noto Sans CJK sets the Japanese
    # one, and the poppler tools check them.
    weasyprint fonts-noto-cjk poppler-utils
    # The Windows module: MinGW-w64 cross compiler (posix threads), zlib and the
    # stb_image PNG decoder for it, and Wine to run the Windows tests.
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev libstb-dev wine wine64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${BUILD_DIR:-build}"
WINDOWS_BUILD_DIR="${WINDOWS_BUILD_DIR:-build-windows}"
mkdir -p "$WINDOWS_BUILD_DIR"
WINDOWS_BUILD_DIR="$(cd "$WINDOWS_BUILD_DIR" && pwd)"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOLO_WINDOWS_BUILD_DIR="$WINDOWS_BUILD_DIR"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
docs/guide/install-user-guides.sh "$BUILD_DIR/docs/guides"

# The Windows x64 VST3 module and its tests, cross-compiled from the same
# sources with MinGW-w64 (the native build above draws the artwork for it).
# The tests run under Wine as the native tree's last test, windows.tests.
cmake -S . -B "$WINDOWS_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake \
    -DTARVOLO_NATIVE_ARTGEN="$(cd "$BUILD_DIR" && pwd)/resources/tarvolo_artgen" \
    -DTARVOLO_NATIVE_GUIDES_DIR="$(cd "$BUILD_DIR" && pwd)/docs/guides"
cmake --build "$WINDOWS_BUILD_DIR" --parallel "$(nproc)"
