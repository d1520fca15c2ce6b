#pragma once

// Damage to the bytes of an XML text: the markup characters written in forms
// that a lenient UTF-8 decoder turns back into them (a lone continuation byte,
// overlong 2-, 3- and 4-byte sequences), surrogates, cut sequences, byte-order
// marks, the whole text in UTF-16, zero bytes.

#include "FuzzCase.h"

#include <string>

namespace tarvolo::fuzz
{
// The characters that make XML markup.
inline constexpr char markupCharacters[] = "<>&\"'/=!?";

enum class Disguise
{
    loneContinuation, // 0x80 | c
    overlong2,
    overlong3,
    overlong4,
};
inline constexpr int disguiseCount = 4;
const char* disguiseName (Disguise d);

// c (ASCII) in a disguised form.
std::string disguised (char c, Disguise d);

// Replaces each occurrence of c in text with its disguised form, with the given
// chance (1.0: every one).
void disguiseAll (std::string& text, char c, Disguise d, double share, juce::Random& r);

// One change to the bytes; returns its name.
std::string damageEncoding (std::string& text, juce::Random& r);
} // namespace tarvolo::fuzz
