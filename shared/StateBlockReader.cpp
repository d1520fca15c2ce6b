#include "shared/StateBlockReader.h"

#include <cstring>

namespace stateblock
{
std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || std::memcmp (data, "VC2!", 4) != 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    const auto textLength = (size_t) juce::jmin (sizeInBytes - 8, length);
    return strictxml::parse (bytes + 8, textLength);
}
} // namespace stateblock
