// PNG and JPEG through juce::ImageFileFormat, as the editor loads its artwork.
// Linux decodes with the system's libpng and libjpeg, the Windows build with
// stb_image; both must give the same pixels for every embedded image.

#include "TarvoloArt.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

#if ! JUCE_WINDOWS
// An independent decoder to hold libpng's pixels against: the one the Windows
// build uses.
#    define STB_IMAGE_STATIC
#    define STB_IMAGE_IMPLEMENTATION
#    define STBI_ONLY_PNG
#    define STBI_NO_STDIO
#    pragma GCC diagnostic push
#    pragma GCC diagnostic ignored "-Wunused-function"
#    pragma GCC diagnostic ignored "-Wsign-compare"
#    pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#    pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#    include <stb/stb_image.h>
#    pragma GCC diagnostic pop
#endif

namespace
{
struct Resource
{
    juce::String name;
    const char* data;
    int size;
};

juce::Array<Resource> embeddedPngs()
{
    juce::Array<Resource> pngs;
    for (int i = 0; i < TarvoloArt::namedResourceListSize; ++i)
    {
        const juce::String file (TarvoloArt::originalFilenames[i]);
        if (! file.endsWithIgnoreCase (".png"))
            continue;
        int size = 0;
        const char* data = TarvoloArt::getNamedResource (TarvoloArt::namedResourceList[i], size);
        pngs.add ({ file, data, size });
    }
    return pngs;
}

// Width and height from the PNG's header chunk (big-endian, bytes 16 to 23).
std::pair<int, int> headerSize (const Resource& r)
{
    auto at = [&r] (int i) { return (std::uint32_t) (std::uint8_t) r.data[i]; };
    const auto be32 = [&] (int i)
    { return (int) ((at (i) << 24) | (at (i + 1) << 16) | (at (i + 2) << 8) | at (i + 3)); };
    return { be32 (16), be32 (20) };
}

juce::Image decode (const void* data, size_t size)
{
    return juce::ImageFileFormat::loadFrom (data, size);
}

juce::Image testPicture (bool withAlpha)
{
    juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, 64, 40, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto alpha = withAlpha ? (juce::uint8) juce::jlimit (0, 255, x * 4 + 3) : (juce::uint8) 255;
            pixels.setPixelColour (x, y,
                                   juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 6), (juce::uint8) 200,
                                                 alpha));
        }
    return image;
}
} // namespace

TEST (ImageCodecs, EveryEmbeddedPngDecodesAtItsOwnSize)
{
    const auto pngs = embeddedPngs();
    ASSERT_GE (pngs.size(), 40);
    for (const auto& r : pngs)
    {
        ASSERT_GT (r.size, 33) << r.name;
        const auto image = decode (r.data, (size_t) r.size);
        ASSERT_TRUE (image.isValid()) << r.name;
        const auto [w, h] = headerSize (r);
        EXPECT_EQ (image.getWidth(), w) << r.name;
        EXPECT_EQ (image.getHeight(), h) << r.name;

        // Colour type 6 (RGBA) keeps its alpha channel.
        if (r.data[25] == 6)
        {
            EXPECT_TRUE (image.hasAlphaChannel()) << r.name;
        }
    }
}

#if ! JUCE_WINDOWS
TEST (ImageCodecs, LibpngAndStbImageGiveTheSamePixelsForTheArtwork)
{
    for (const auto& r : embeddedPngs())
    {
        const auto image = decode (r.data, (size_t) r.size);
        int w = 0, h = 0, channels = 0;
        auto* rgba = stbi_load_from_memory (reinterpret_cast<const stbi_uc*> (r.data), r.size, &w, &h, &channels, 4);
        ASSERT_NE (rgba, nullptr) << r.name;
        ASSERT_EQ (w, image.getWidth()) << r.name;
        ASSERT_EQ (h, image.getHeight()) << r.name;

        // Compared as stored: premultiplied ARGB, or RGB for opaque images.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const bool withAlpha = image.getFormat() == juce::Image::ARGB;
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto* s = rgba + ((size_t) y * (size_t) w + (size_t) x) * 4;
                juce::PixelARGB expected;
                expected.setARGB (withAlpha ? s[3] : (juce::uint8) 255, s[0], s[1], s[2]);
                expected.premultiply();
                const auto* stored = pixels.getPixelPointer (x, y);
                juce::PixelARGB actual;
                if (withAlpha)
                    actual = *reinterpret_cast<const juce::PixelARGB*> (stored);
                else
                    actual.set (*reinterpret_cast<const juce::PixelRGB*> (stored));
                if (actual.getNativeARGB() != expected.getNativeARGB())
                    ++mismatches;
            }
        stbi_image_free (rgba);
        EXPECT_EQ (mismatches, 0) << r.name;
    }
}
#endif

TEST (ImageCodecs, PngRoundTripKeepsEveryPixel)
{
    for (bool withAlpha : { false, true })
    {
        const auto original = testPicture (withAlpha);
        juce::MemoryOutputStream encoded;
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (original, encoded));
        const auto decoded = decode (encoded.getData(), encoded.getDataSize());
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getBounds(), original.getBounds());
        EXPECT_EQ (decoded.hasAlphaChannel(), withAlpha);

        // Compared as stored (premultiplied), without Image::getPixelAt's own
        // unpremultiplying, which would add rounding of its own.
        const juce::Image a32 = original.convertedToFormat (juce::Image::ARGB);
        const juce::Image b32 = decoded.convertedToFormat (juce::Image::ARGB);
        const juce::Image::BitmapData pa (a32, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b32, juce::Image::BitmapData::readOnly);
        int worst = 0;
        for (int y = 0; y < original.getHeight(); ++y)
            for (int x = 0; x < original.getWidth(); ++x)
            {
                const auto& a = *reinterpret_cast<const juce::PixelARGB*> (pa.getPixelPointer (x, y));
                const auto& b = *reinterpret_cast<const juce::PixelARGB*> (pb.getPixelPointer (x, y));
                worst = juce::jmax (worst, std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                                    juce::jmax (std::abs (a.getGreen() - b.getGreen()),
                                                std::abs (a.getBlue() - b.getBlue())));
            }
        // Opaque pixels come back exactly. Translucent ones are unpremultiplied
        // into the file and premultiplied again on loading; JUCE's integer
        // approximations of the two steps may move a value by up to two.
        EXPECT_LE (worst, withAlpha ? 2 : 0) << (withAlpha ? "ARGB" : "RGB");
    }
}

TEST (ImageCodecs, JpegRoundTripKeepsSizeAndColour)
{
    juce::Image original (juce::Image::RGB, 48, 32, true);
    original.clear (original.getBounds(), juce::Colour (30, 120, 210));
    juce::MemoryOutputStream encoded;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.95f);
    ASSERT_TRUE (jpeg.writeImageToStream (original, encoded));
    const auto decoded = decode (encoded.getData(), encoded.getDataSize());
    ASSERT_TRUE (decoded.isValid());
    ASSERT_EQ (decoded.getBounds(), original.getBounds());
    // A flat colour survives JPEG's colour conversion within a few steps.
    const auto c = decoded.getPixelAt (24, 16);
    EXPECT_NEAR (c.getRed(), 30, 4);
    EXPECT_NEAR (c.getGreen(), 120, 4);
    EXPECT_NEAR (c.getBlue(), 210, 4);
}

#if JUCE_WINDOWS
// (Not on Linux: there JUCE's error handler for libpng returns into libpng
// instead of jumping out, and libpng then aborts the process.)
TEST (ImageCodecs, DamagedDataGivesNoImage)
{
    const auto pngs = embeddedPngs();
    ASSERT_FALSE (pngs.isEmpty());
    const auto& r = pngs.getFirst();
    // A cut-off file and a header with nothing behind it.
    EXPECT_FALSE (decode (r.data, (size_t) r.size / 3).isValid());
    EXPECT_FALSE (decode (r.data, 12).isValid());
    const char notAnImage[] = "\x89PNG but not really an image at all";
    EXPECT_FALSE (decode (notAnImage, sizeof (notAnImage)).isValid());
}
#endif
