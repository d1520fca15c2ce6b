#!/usr/bin/env bash
# Installs the six user guides into the folder the editor's menu opens them
# from: "Corvane/T596 Tarvolo/User Guides" in the user's documents folder.
# The documents folder is found the way the plug-in finds it: the
# XDG_DOCUMENTS_DIR entry of ~/.config/user-dirs.dirs when it names an existing
# folder, else ~/Documents.
#
# Usage: install-user-guides.sh <folder holding the six PDF files>
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <folder holding the six user guides>" >&2
    exit 2
fi
source_dir="$1"

documents_folder() {
    local conf="$HOME/.config/user-dirs.dirs" line dir
    if [ -r "$conf" ]; then
        while IFS= read -r line || [ -n "$line" ]; do
            line="${line#"${line%%[![:space:]]*}"}"
            case "$line" in
                XDG_DOCUMENTS_DIR*)
                    dir="${line//\$HOME/$HOME}"
                    dir="${dir#*=}"
                    dir="${dir#"${dir%%[![:space:]]*}"}"
                    dir="${dir%"${dir##*[![:space:]]}"}"
                    dir="${dir#\"}"
                    dir="${dir%\"}"
                    if [ -d "$dir" ]; then
                        printf '%s\n' "$dir"
                        return
                    fi
                    ;;
            esac
        done < "$conf"
    fi
    printf '%s\n' "$HOME/Documents"
}

target="$(documents_folder)/Corvane/T596 Tarvolo/User Guides"
mkdir -p "$target"
for suffix in EN DE JA EN_D DE_D JA_D; do
    name="T596 Tarvolo User Guide-$suffix.pdf"
    if [ ! -f "$source_dir/$name" ]; then
        echo "$0: $source_dir/$name is missing (build the user guides first)" >&2
        exit 1
    fi
    install -m 644 "$source_dir/$name" "$target/$name"
done
echo "User guides installed in $target"
