#pragma once

// The stored form of a golden render: a stereo signal as 32-bit floats, whose
// rounding stays about 150 dB below the signal (far under the renders' -110 dB
// tolerance, so the measured error is the arithmetic's, not the file's).
// Layout, zlib-compressed (the silent stretches take no room): "TGR1", uint32
// frame count, then the frames, left and right interleaved, each a float32
// (all little-endian).

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <vector>

struct GoldenRender
{
    std::vector<double> left, right;
};

inline bool writeGoldenRender (const juce::File& file, const GoldenRender& render)
{
    juce::MemoryOutputStream raw;
    {
        juce::GZIPCompressorOutputStream out (raw, 9);
        out.write ("TGR1", 4);
        out.writeInt ((int) render.left.size());
        for (size_t n = 0; n < render.left.size(); ++n)
        {
            out.writeFloat ((float) render.left[n]);
            out.writeFloat ((float) render.right[n]);
        }
    }
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (raw.getData(), raw.getDataSize());
}

inline bool readGoldenRender (const juce::File& file, GoldenRender& render)
{
    juce::MemoryBlock compressed, data;
    if (! file.loadFileAsData (compressed))
        return false;
    {
        juce::MemoryInputStream packed (compressed, false);
        juce::GZIPDecompressorInputStream unpacked (packed);
        unpacked.readIntoMemoryBlock (data);
    }
    if (data.getSize() < 8 || std::memcmp (data.getData(), "TGR1", 4) != 0)
        return false;
    juce::MemoryInputStream in (data, false);
    in.skipNextBytes (4);
    const int frames = in.readInt();
    if (frames < 0 || data.getSize() != 8 + (size_t) frames * 8)
        return false;

    render.left.resize ((size_t) frames);
    render.right.resize ((size_t) frames);
    for (size_t n = 0; n < (size_t) frames; ++n)
    {
        render.left[n] = (double) in.readFloat();
        render.right[n] = (double) in.readFloat();
    }
    return true;
}

// The RMS of the difference over both channels, relative to the RMS of the
// golden render, in dB (+400 when the lengths differ).
inline double relativeErrorDb (const GoldenRender& rendered, const GoldenRender& golden)
{
    if (rendered.left.size() != golden.left.size() || rendered.right.size() != golden.right.size())
        return 400.0;
    double difference = 0.0, reference = 0.0;
    for (size_t n = 0; n < golden.left.size(); ++n)
    {
        const double dl = rendered.left[n] - golden.left[n], dr = rendered.right[n] - golden.right[n];
        difference += dl * dl + dr * dr;
        reference += golden.left[n] * golden.left[n] + golden.right[n] * golden.right[n];
    }
    if (reference == 0.0)
        return difference == 0.0 ? -400.0 : 400.0;
    return difference == 0.0 ? -400.0 : 10.0 * std::log10 (difference / reference);
}
