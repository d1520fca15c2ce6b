#pragma once

#include "presets/PresetFiles.h"

// "Set Default Size": writes an editor size into the Default preset file(s) of
// the presets root, so that every new instance opens at that size. Message thread.
namespace DefaultSizeWriter
{
// Sets the width and height entries of every Default preset file, appending the
// entries (and an "EXTRA" element) that the file lacks. A file that is not a
// state block of this product is left untouched. When the root holds no Default
// preset yet and folder reaches the live state, the Default preset is created
// from it first. True when at least one file was written.
bool write (PresetFolderHelper& folder, int width, int height);
} // namespace DefaultSizeWriter
