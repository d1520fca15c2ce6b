/*
 * Builds well-formed state blocks and breaks their frame. packStateBlock lays out 8 header bytes,
 * the text and a zero byte; damageFrame relies on that layout to work out the true text length,
 * then makes one change in place. Its draws come from the caller's Random, so equal bytes and an
 * equal generator state give equal damage.
 */
#include "Framing.h"

#include "StateMutator.h"

namespace tarvolo::fuzz
{
juce::MemoryBlock packStateBlock (const std::string& text)
{
    juce::MemoryBlock b;
    // Zero-filled, which supplies the closing zero byte: a 5-byte text gives a 14-byte block whose
    // length field says 5.
    b.setSize (8 + text.size() + 1, true);
    std::memcpy (b.getData(), "VC2!", 4);
    writeLength (b, (juce::uint32) text.size());
    std::memcpy (static_cast<char*> (b.getData()) + 8, text.data(), text.size());
    return b;
}

std::string damageFrame (juce::MemoryBlock& b, juce::Random& r)
{
    const auto size = (juce::uint32) b.getSize();
    // 9 is the header plus the zero byte. Smaller blocks count as empty text, since the unsigned
    // subtraction would wrap.
    const auto length = size >= 9 ? size - 9 : 0u;
    switch (r.nextInt (14))
    {
        case 0: writeLength (b, 0); return "length 0";
        case 1: writeLength (b, 0xffffffffu); return "length -1";
        case 2: writeLength (b, 0x80000000u + (juce::uint32) r.nextInt (1000)); return "length very negative";
        case 3: writeLength (b, 0x7fffffffu); return "length largest";
        case 4: writeLength (b, length - 1); return "length one short";
        case 5: writeLength (b, length + 1); return "length counts the zero byte";
        // For a 5-byte text, 6 bytes follow the header, so 7 is the smallest length that reaches
        // past the end.
        case 6: writeLength (b, length + 2 + (juce::uint32) r.nextInt (100000)); return "length beyond the block";
        case 7: writeLength (b, (juce::uint32) r.nextInt ((int) juce::jmax (1u, length))); return "length short";
        case 8: b.setSize ((size_t) between (r, 0, 12), false); return "cut inside the header";
        case 9: b.setSize ((size_t) between (r, 8, (int) size - 1), false); return "cut inside the text";
        case 10:
        {
            static const char* const magics[] { "vc2!", "VC2\0", "VC3!", "!2CV", "VC2 ", "\0\0\0\0" };
            // Copies exactly 4 bytes, so entries holding zero bytes work too.
            std::memcpy (b.getData(), pick (r, magics), 4);
            return "magic";
        }
        case 11:
        {
            // More behind the text: garbage, a second block, or a large tail.
            juce::MemoryBlock tail;
            switch (r.nextInt (3))
            {
                case 0:
                    for (int k = between (r, 1, 200); --k >= 0;)
                        tail.append ("<&>\"\0\xbc", (size_t) between (r, 1, 6));
                    break;
                // Appends a copy, as the block can't serve as its own source while it is being
                // resized.
                case 1: tail = b; break;
                // 1 to 4 MiB of zeroes.
                default: tail.setSize ((size_t) between (r, 1, 4) << 20, true); break;
            }
            b.append (tail.getData(), tail.getSize());
            return "more behind the block";
        }
        case 12: b.removeSection (b.getSize() - 1, 1); return "no zero byte";
        default:
        {
            // The text alone, without any frame (a plain XML file as preset).
            b.removeSection (0, 8);
            return "no frame";
        }
    }
}
} // namespace tarvolo::fuzz
