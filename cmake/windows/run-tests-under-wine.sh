#!/usr/bin/env bash
# Runs the Windows build's tests (ctest) under Wine, headless:
#
#   cmake/windows/run-tests-under-wine.sh build-windows [more ctest arguments]
#
# Every run gets a fresh Wine prefix in a temporary folder (about 700 MB, removed
# afterwards), so no test sees a previous run's files or the user's own prefix.
# The Wine server and wineboot are started once before ctest, so each test
# process attaches to a ready prefix instead of paying Wine's start-up, and the
# server is stopped afterwards. Exits 77 (ctest: skipped) when there is no
# Windows build.
set -euo pipefail

build="${1:?usage: $0 <windows build folder> [ctest arguments]}"
shift
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "No Windows build in $build (./setup.sh makes one)."
    exit 77
fi
build="$(cd "$build" && pwd)"

for tool in wine wineserver wineboot xvfb-run ctest; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (./setup.sh installs it)"; exit 1; }
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tarvolo-wine.XXXXXX")"
export WINEPREFIX="$scratch/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers (the tests need neither .NET nor a browser engine),
# and no menu entries or file associations written into the Linux desktop.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# Tests may write into this prefix's own common documents folder.
export TARVOLO_SCRATCH_WINE_PREFIX=1

cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Inside one virtual X server (JUCE's timers and windows need a display): start
# the server (persistent, with no descriptor of ours, or ctest would wait for
# it), build the prefix, run the tests, stop the server.
xvfb-run -a -s "-screen 0 2560x1440x24" bash -c '
    set -u
    build="$1"; shift
    wineserver -p </dev/null >/dev/null 2>&1
    started=$(date +%s)
    wineboot -i </dev/null >/dev/null 2>&1
    # One program through the finished prefix, so that the services wineboot
    # started are answering before the first test starts.
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
    # Windows go onto one Wine virtual desktop of the X screen'"'"'s size: Wine then
    # places, focuses and removes them itself, as Windows does, instead of waiting
    # for a window manager that the bare X server does not have.
    wine reg add "HKCU\\Software\\Wine\\Explorer" /v Desktop /d Default /f </dev/null >/dev/null 2>&1 || true
    wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Default /d 2560x1440 /f </dev/null >/dev/null 2>&1 || true
    # (The desktop is made when the server starts: start it again.)
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
    echo "Wine prefix ready in $(( $(date +%s) - started )) s: $WINEPREFIX"
    status=0
    # A test whose Wine process fails to start at all (seen once in a fresh
    # prefix on a loaded machine) gets a second try; a real failure fails twice.
    ctest --test-dir "$build" --repeat until-pass:2 "$@" || status=$?
    wineserver -k >/dev/null 2>&1 || true
    exit $status
' run-tests-under-wine "$build" "$@"
