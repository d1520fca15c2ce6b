// The stored files the plug-in reads (the Default preset, a preset loaded from
// the browser, the favourites settings file): only regular files of bounded
// size are read, nothing else is waited on or read without end, and what fails
// is set aside (renamed, never deleted) while hostile XML never reaches the
// framework's parser.

#include "engine/PluginProcessor.h"
#include "presets/FavouritesSettings.h"
#include "presets/PresetFiles.h"
#include "shared/Identifiers.h"
#include "shared/StateBlockReader.h"
#include "support/DamagedStates.h"
#include "support/FileKinds.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct StoredFiles : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "stored-files" };

    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }
    juce::File defaultFile() const { return root().getChildFile ("Default.T596Preset"); }
    juce::File defaultAside() const { return root().getChildFile ("Default.T596Preset.damaged"); }
    juce::File settingsFile() const { return home.folder().getChildFile ("config/T596 Tarvolo_Presets.settings"); }
    juce::File settingsAside() const { return settingsFile().getSiblingFile ("T596 Tarvolo_Presets.settings.damaged"); }

    void SetUp() override
    {
        root().createDirectory();
        settingsFile().getParentDirectory().createDirectory();
        favouritessettings::setLocationOverride (settingsFile());
    }

    void TearDown() override { favouritessettings::setLocationOverride ({}); }

    // A new instance started from a freshly written Default preset.
    void expectFreshDefault (PluginProcessor& processor) const
    {
        juce::MemoryBlock block;
        ASSERT_TRUE (readPresetFile (defaultFile(), block));
        const auto xml = stateblock::readXml (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "T596");
        EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Default");
    }
};
} // namespace

// The framework's parser recursed once per level and ran out of stack on these,
// for every new instance (and a host's scan) and at every opening of the editor.
TEST_F (StoredFiles, DisguisedDeepNestingInTheDefaultOrTheSettingsIsSetAside)
{
    for (const auto& [name, text] : tarvolo::test::disguisedDeepTexts (30000))
    {
        SCOPED_TRACE (name);
        const auto block = tarvolo::test::stateBlockOf (text);
        ASSERT_TRUE (defaultFile().replaceWithData (block.getData(), block.getSize()));
        {
            PluginProcessor processor;
            expectFreshDefault (processor);
        }
        juce::MemoryBlock kept;
        ASSERT_TRUE (defaultAside().loadFileAsData (kept));
        EXPECT_EQ (kept, block);
        ASSERT_TRUE (defaultAside().deleteFile());

        ASSERT_TRUE (settingsFile().replaceWithData (text.data(), text.size()));
        auto settings = favouritessettings::create();
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getValue (favouritessettings::favouritesKey), "");
        EXPECT_FALSE (settingsFile().exists());
        EXPECT_EQ (settingsAside().loadFileAsString().toStdString(), text);
        settings.reset();
        ASSERT_TRUE (settingsAside().deleteFile());
    }
}

#if JUCE_LINUX
// A pipe opened for reading waited for a writer for ever; a link to /dev/zero
// was read until memory ran out; a folder or a socket of the Default's name was
// deleted instead of kept. Each call must return at once, read nothing, keep the
// thing it found (renamed) and go on with a fresh Default or empty favourites.
TEST_F (StoredFiles, OnlyRegularFilesAreReadAndNothingElseIsWaitedOnOrDeleted)
{
    using namespace tarvolo::test;
    struct Kind
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
    };
    const Kind kinds[] {
        { "a pipe", makeFifo },
        { "a socket", makeSocket },
        { "a folder", makeFolder },
        { "a link to a folder",
          [this] (const juce::File& f)
          {
              return makeFolder (home.folder().getChildFile ("elsewhere")) &&
                  makeLinkTo (pathOf (home.folder().getChildFile ("elsewhere")).c_str(), f);
          } },
        { "a file larger than the limit", [] (const juce::File& f) { return makeSparse (f, maxPresetFileSize + 1); } },
        { "a link to /dev/zero", [] (const juce::File& f) { return makeLinkTo ("/dev/zero", f); } },
        { "a link that leads nowhere",
          [this] (const juce::File& f)
          { return makeLinkTo (pathOf (home.folder().getChildFile ("gone")).c_str(), f); } },
    };
    const auto limit = std::chrono::milliseconds (5000);

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);

        // A preset chosen in the browser: its load path reads through readPresetFile.
        const auto preset = root().getChildFile ("Chosen.T596Preset");
        ASSERT_TRUE (kind.make (preset));
        const auto found = kindOf (preset);
        juce::MemoryBlock block;
        bool read = true;
        EXPECT_TRUE (returnsWithin (
            limit, [&] { read = readPresetFile (preset, block); }, preset));
        EXPECT_FALSE (read);
        EXPECT_EQ (block.getSize(), 0u);
        EXPECT_EQ (kindOf (preset), found);
        removeAnyKind (preset);

        // The Default preset of every new instance: set aside and written afresh.
        ASSERT_TRUE (kind.make (defaultFile()));
        std::unique_ptr<PluginProcessor> processor;
        EXPECT_TRUE (returnsWithin (
            limit, [&] { processor = std::make_unique<PluginProcessor>(); }, defaultFile()));
        EXPECT_EQ (kindOf (defaultAside()), found);
        expectFreshDefault (*processor);
        processor.reset();
        removeAnyKind (defaultAside());
        removeAnyKind (defaultFile());

        // The favourites settings file, read when the editor opens.
        ASSERT_TRUE (kind.make (settingsFile()));
        std::unique_ptr<juce::PropertiesFile> settings;
        EXPECT_TRUE (returnsWithin (
            limit, [&] { settings = favouritessettings::create(); }, settingsFile()));
        ASSERT_NE (settings, nullptr);
        EXPECT_EQ (settings->getValue (favouritessettings::favouritesKey), "");
        EXPECT_EQ (kindOf (settingsFile()), 0u);
        EXPECT_EQ (kindOf (settingsAside()), found);
        settings.reset();
        removeAnyKind (settingsAside());
        removeAnyKind (settingsFile());
        removeAnyKind (home.folder().getChildFile ("elsewhere"));
    }
}

// A preset that another program keeps writing to while it is read (a download,
// a sync tool): the read takes at most the limit and one byte, whatever the file
// grows to, and returns; what it keeps is never more than the limit.
TEST_F (StoredFiles, AFileThatGrowsWhileItIsReadIsReadWithinTheLimit)
{
    using namespace tarvolo::test;
    const auto preset = root().getChildFile ("Growing.T596Preset");
    ASSERT_TRUE (preset.replaceWithText ("start"));

    std::atomic<bool> stop { false };
    std::atomic<juce::int64> written { 0 };
    std::thread writer (
        [&]
        {
            const std::vector<char> chunk (1 << 20, 'x');
            const int fd = ::open (pathOf (preset).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            // Up to four times the limit, then the file stops growing.
            while (fd >= 0 && ! stop.load() && written.load() < 4 * maxPresetFileSize)
                if (const auto n = ::write (fd, chunk.data(), chunk.size()); n > 0)
                    written += n;
            if (fd >= 0)
                ::close (fd);
        });

    // Read while the file crosses the limit: a reader that trusts the size it
    // saw before reading reads on for as long as the writer keeps up.
    while (written.load() < maxPresetFileSize - (4 << 20))
        std::this_thread::yield();
    for (int round = 0; round < 8; ++round)
    {
        juce::MemoryBlock block;
        bool read = false;
        EXPECT_TRUE (returnsWithin (
            std::chrono::milliseconds (5000), [&] { read = readPresetFile (preset, block); }, preset));
        EXPECT_LE ((juce::int64) block.getSize(), maxPresetFileSize);
        EXPECT_TRUE (read || block.getSize() == 0u);
    }
    stop = true;
    writer.join();
    EXPECT_GT (written.load(), 0);
}
#endif
