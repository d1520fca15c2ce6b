/*
 * Tests a live processor after it has taken an input, and compares two listings of a folder tree.
 * The three fault functions return at the first problem with a sentence naming it, so an empty
 * string means that nothing was found and later problems stay unreported. They work on the
 * caller's processor: rendering advances its audio state, and the saved state check also
 * overwrites the mirror. The folder functions work as a pair, with one snapshot taken before the
 * inputs and another after.
 */
#include "Checks.h"

#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <cmath>

namespace tarvolo::fuzz
{
namespace
{
// The slack absorbs rounding in the conversion to plain units: a range of 0 to 100 accepts up to
// about 100.0001.
bool inRange (float v, const juce::NormalisableRange<float>& range)
{
    const float slack = 1.0e-6f * (range.end - range.start);
    return std::isfinite (v) && v >= range.start - slack && v <= range.end + slack;
}
} // namespace

// Walks the text once, without trimming: "-1.5e-7" passes, while "+1", ".5", "5." and "nan" fail
// because digits must follow each optional mark.
bool isPlainNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    auto digits = [&p]
    {
        int n = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            ++n;
        return n;
    };
    if (*p == '-')
        ++p;
    if (digits() == 0)
        return false;
    if (*p == '.')
    {
        ++p;
        if (digits() == 0)
            return false;
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        if (digits() == 0)
            return false;
    }
    // Leftover characters fail here, and so does a number whose exponent is too large for a finite
    // double.
    return p.isEmpty() && std::isfinite (text.getDoubleValue());
}

juce::String parameterFault (PluginProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        const auto name = param->getName (40);
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return "parameter " + name + " reads " + juce::String (v) + " (normalised)";
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (ranged == nullptr)
            continue;
        const auto& range = ranged->getNormalisableRange();
        if (const float plain = ranged->convertFrom0to1 (v); ! inRange (plain, range))
            return "parameter " + name + " is " + juce::String (plain) + ", outside " + juce::String (range.start) +
                " to " + juce::String (range.end);
        // This is the value the tree holds in plain units, separate from getValue, so it gets its
        // own range test.
        auto* raw = p.getValueTreeState().getRawParameterValue (ranged->getParameterID());
        if (raw == nullptr)
            return "parameter " + name + " has no value in the value-tree state";
        if (const float value = raw->load(); ! inRange (value, range))
            return "parameter " + name + " plays " + juce::String (value) + ", outside " + juce::String (range.start) +
                " to " + juce::String (range.end);
    }
    return {};
}

// Needs a processor already prepared for at least 64 samples. The two channels carry different
// waves, so neither is silent nor a copy of the other.
juce::String renderFault (PluginProcessor& p)
{
    juce::AudioBuffer<double> block (2, 64);
    for (int n = 0; n < 64; ++n)
    {
        block.setSample (0, n, 0.3 * std::sin (0.05 * n));
        block.setSample (1, n, 0.3 * std::cos (0.07 * n));
    }
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 64; ++n)
            if (! std::isfinite (block.getSample (ch, n)))
                return "output not finite";
    return {};
}

juce::String savedStateFault (PluginProcessor& p, PluginProcessor* mirror)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    // The processor's own output: a shallow document the framework reads safely.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    if (xml == nullptr || ! xml->hasTagName (productCode))
        return "the saved state does not read back";

    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (ranged == nullptr)
            continue;
        const auto& id = ranged->getParameterID();
        const juce::XmlElement* entry = nullptr;
        // Stopping at the first match matters with duplicate ids: a later entry is not looked at
        // here, though the mirror's restore may still be affected by it.
        for (auto* child : xml->getChildIterator())
            if (child->hasTagName ("PARAM") && child->getStringAttribute ("id") == id)
            {
                entry = child;
                break;
            }
        if (entry == nullptr)
            return "the saved state has no PARAM entry for " + id;
        if (! entry->hasAttribute ("value"))
            return "the saved state's entry for " + id + " (" + entry->getTagName() + ") has no value";
        const auto text = entry->getStringAttribute ("value");
        // This has to come before the comparison, since getDoubleValue would read "12abc" as 12.
        if (! isPlainNumber (text))
            return "the saved state's entry for " + id + " (" + entry->getTagName() + ") holds the text \"" +
                text.substring (0, 40) + "\"";
        const auto& range = ranged->getNormalisableRange();
        const double plays = ranged->convertFrom0to1 (ranged->getValue());
        // Scales with the range and the value, with a small floor for values near zero: playing 50
        // in a range of 0 to 100 allows about 0.00105.
        const double tolerance = 1.0e-5 * (range.end - range.start) + 1.0e-6 * std::abs (plays) + 1.0e-9;
        if (std::abs (text.getDoubleValue() - plays) > tolerance)
            return "the saved state's entry for " + id + " (" + entry->getTagName() + ") says " +
                text.substring (0, 40) + " while it plays " + juce::String (plays);
    }

    if (mirror != nullptr)
    {
        mirror->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto& mine = p.getParameters();
        const auto& theirs = mirror->getParameters();
        // Parameters are paired by index, so both processors must list them in the same order.
        for (int i = 0; i < mine.size() && i < theirs.size(); ++i)
            if (std::abs (mine[i]->getValue() - theirs[i]->getValue()) > 1.0e-6f)
                return "the saved state restores " + mine[i]->getName (40) + " as " +
                    juce::String (theirs[i]->getValue()) + " while it plays " + juce::String (mine[i]->getValue()) +
                    " (normalised)";
    }
    return {};
}

// Leaving out a folder does not stop the walk below it, so the predicate must also match its
// contents. Folders get size -1, which tells them from empty files.
Snapshot snapshotOf (const juce::File& home, const std::function<bool (const juce::File&)>& leaveOut)
{
    Snapshot s;
    for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto f = entry.getFile();
        if (leaveOut (f))
            continue;
        s[f.getFullPathName()] = juce::String (entry.isDirectory() ? -1 : entry.getFileSize()) + " " +
            juce::String (entry.getModificationTime().toMilliseconds());
    }
    return s;
}

// A rewrite that keeps both size and millisecond time goes unnoticed.
juce::StringArray differences (const Snapshot& before, const Snapshot& after)
{
    juce::StringArray d;
    for (const auto& [path, what] : after)
    {
        const auto it = before.find (path);
        if (it == before.end())
            d.add ("written: " + path);
        else if (it->second != what)
            d.add ("changed: " + path);
    }
    // The first loop visits only paths present afterwards, so removals need this second pass.
    for (const auto& [path, what] : before)
        if (after.find (path) == after.end())
            d.add ("removed: " + path);
    return d;
}
} // namespace tarvolo::fuzz
