// The presets root and the protected Default preset a new instance starts from.

#include "engine/PluginProcessor.h"
#include "presets/PresetFiles.h"
#include "support/DamagedStates.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest builds a new fixture object for each test, so home is set up before the body runs and
// taken down after it. Processors are locals of the body and are therefore gone before home is.
struct DefaultPresetFixture : ::testing::Test
{
    tarvolo::test::ScopedFreshHome home { "presets" };

    juce::File root() const { return home.documents().getChildFile ("Corvane/T596 Tarvolo/Presets"); }
    juce::File defaultFile() const { return root().getChildFile ("Default.T596Preset"); }

    // Walks the direct children of the state and counts those with both the settings type and this
    // id. Reading a value cannot show that a setting is stored twice, a count can: 0 means absent,
    // 1 is the healthy case, 2 would mean one copy was appended beside another.
    static int countSettings (PluginProcessor& p, const juce::String& key)
    {
        int n = 0;
        for (const auto& child : p.getValueTreeState().state)
            if (child.hasType (settingsType) && child["id"].toString() == key)
                ++n;
        return n;
    }

    // Writes a Default preset made by a processor whose "Drive" stands at drive.
    void writeDefaultWithDrive (float drive, const juce::File& target)
    {
        // An AAX instance creates and loads no Default, so building maker under that type leaves
        // the presets folder as the test arranged it. The type is put back at once, since a
        // processor made later in the test has to start the ordinary way.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
        PluginProcessor maker;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto* p = maker.getValueTreeState().getParameter (cv_t596_drive_sldr);
        // setValueNotifyingHost takes a normalised value from 0 to 1, so the plain drive value is
        // converted first.
        p->setValueNotifyingHost (p->convertTo0to1 (drive));
        // As an AAX instance, maker has loaded no settings, so the preset name is added by hand.
        // No width or height is added, which lets a test tell this file from a Default the plugin
        // wrote itself.
        maker.setSettingValue ("Default", cv_t596_presetname, settingsType);
        juce::MemoryBlock block;
        maker.getStateInformation (block);
        target.getParentDirectory().createDirectory();
        // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper
        // returns void.
        ASSERT_TRUE (target.replaceWithData (block.getData(), block.getSize()));
    }

    // Reads the parameter in its own units, not normalised, so it compares directly with the
    // number given to writeDefaultWithDrive.
    static float drive (PluginProcessor& p)
    {
        return p.getValueTreeState().getRawParameterValue (cv_t596_drive_sldr)->load();
    }
};

using DefaultPreset = DefaultPresetFixture;
} // namespace

TEST_F (DefaultPreset, PresetsRootLiesUnderTheDocumentsFolder)
{
    EXPECT_EQ (juce::File (getPresetsFolder()), root());
    EXPECT_EQ (getFavouritesFolder(), root().getChildFile ("FAV"));
}

TEST_F (DefaultPreset, FirstStartCreatesTheFoldersAndOneDefaultWithItsSettings)
{
    // Checked before the processor exists, so that whatever is found below was made by its
    // constructor.
    ASSERT_FALSE (root().exists());
    PluginProcessor processor;

    // No wrapper type was announced for this instance, so it counts as "Undefined". That differs
    // from "AAX", the type for which the Default would be skipped.
    EXPECT_EQ (processor.hostFormatName, "Undefined");
    ASSERT_TRUE (defaultFile().existsAsFile());
    EXPECT_EQ (root().getNumberOfChildFiles (juce::File::findFiles, "*.T596Preset"), 1);

    // One of each shows that creating the Default and starting from it did not leave two copies of
    // a setting in the state.
    EXPECT_EQ (countSettings (processor, cv_t596_presetname), 1);
    EXPECT_EQ (countSettings (processor, cv_t596_width), 1);
    EXPECT_EQ (countSettings (processor, cv_t596_height), 1);
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Default");
    EXPECT_EQ ((double) processor.getSettingValue (cv_t596_width, settingsType), 931.0);
    EXPECT_EQ ((double) processor.getSettingValue (cv_t596_height, settingsType), 489.0);

    // The file holds exactly the state the instance started from.
    juce::MemoryBlock onDisk, live;
    // Compared byte for byte, so a parameter or setting that changed between writing the file and
    // the end of construction would show here.
    ASSERT_TRUE (defaultFile().loadFileAsData (onDisk));
    processor.getStateInformation (live);
    EXPECT_EQ (onDisk, live);
}

TEST_F (DefaultPreset, ASecondInstanceLoadsTheExistingDefaultWithoutRewritingIt)
{
    // This file differs from a factory Default in two ways: drive is 50 instead of 0, and there is
    // no width setting. Both are used below to prove that the state came from the file.
    writeDefaultWithDrive (50.0f, defaultFile());
    const auto before = defaultFile().loadFileAsString();
    const auto modified = defaultFile().getLastModificationTime();

    PluginProcessor processor;
    EXPECT_EQ (drive (processor), 50.0f);
    // The loaded value has to reach both sub-processors by the time the constructor returns; the
    // test runs no message loop in between.
    EXPECT_EQ (processor.subProcessors[0].params.drive.load(), 50.0f);
    EXPECT_EQ (processor.subProcessors[1].params.drive.load(), 50.0f);
    EXPECT_EQ (defaultFile().loadFileAsString(), before);
    // The text comparison cannot notice a rewrite with the same contents, the modification time
    // can.
    EXPECT_EQ (defaultFile().getLastModificationTime(), modified);
    // Nothing was appended before the load: the settings are the file's own.
    EXPECT_EQ (countSettings (processor, cv_t596_width), 0);
    EXPECT_EQ (countSettings (processor, cv_t596_presetname), 1);
}

TEST_F (DefaultPreset, AnAaxInstanceCreatesAndLoadsNothing)
{
    // Writing the file and then deleting it leaves the presets folder in place. A Default missing
    // at the end is then not merely due to a missing folder.
    writeDefaultWithDrive (50.0f, defaultFile());
    defaultFile().deleteFile();

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor processor;
    // The type stays in force until it is changed, so without this reset the processors of later
    // tests would be AAX instances too and create no Default.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    EXPECT_EQ (processor.hostFormatName, "AAX");
    EXPECT_FALSE (defaultFile().exists());
    // getSettingValue answers with this text when the state has no such setting, so no Default
    // settings were put into the state either.
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Invalid Tree!!");
}

TEST_F (DefaultPreset, ADefaultInASubFolderIsNotTheDefault)
{
    // Drive 50 marks the file in the sub-folder: if the search went below the root, the processor
    // would read 50 instead of 0.
    writeDefaultWithDrive (50.0f, root().getChildFile ("Mixing/Default.T596Preset"));
    PluginProcessor processor;
    EXPECT_TRUE (defaultFile().existsAsFile());
    EXPECT_EQ (drive (processor), 0.0f);
}

TEST_F (DefaultPreset, OnACaseSensitiveFileSystemOnlyTheExactNameIsTheDefault)
{
    // Where case is ignored, both spellings name the same file, and the lower-case preset would
    // rightly be taken as the Default.
    if (! juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names ignore case here";

    const auto lowerCase = root().getChildFile ("default.t596preset");
    writeDefaultWithDrive (50.0f, lowerCase);
    const auto before = lowerCase.loadFileAsString();

    PluginProcessor processor;
    EXPECT_TRUE (defaultFile().existsAsFile());
    EXPECT_EQ (drive (processor), 0.0f);
    EXPECT_EQ (lowerCase.loadFileAsString(), before); // never overwritten
}

TEST_F (DefaultPreset, DotFilesInTheRootAreNeitherTheDefaultNorKeptByTheListing)
{
    // Both names end in "Default.T596Preset", so a match on the ending alone would accept them.
    // The drives differ, so a wrong result of 50 or 30 tells which file was loaded.
    writeDefaultWithDrive (50.0f, root().getChildFile (".xDefault.T596Preset"));
    writeDefaultWithDrive (30.0f, root().getChildFile (".Default.T596Preset"));

    PluginProcessor processor;
    EXPECT_EQ (drive (processor), 0.0f);
    EXPECT_TRUE (root().getChildFile (".xDefault.T596Preset").exists()); // the load leaves them

    // Listing is not read-only: it removes dot files from the root. The check that loading leaves
    // them alone therefore has to come before this call.
    const auto listed = listPresetFiles (processor.presetFolder);
    EXPECT_FALSE (root().getChildFile (".xDefault.T596Preset").exists());
    EXPECT_FALSE (root().getChildFile (".Default.T596Preset").exists());
    ASSERT_EQ (listed.size(), 1);
    EXPECT_EQ (listed[0], defaultFile());
}

TEST_F (DefaultPreset, ListingAnEmptyRootFindsNothing)
{
    root().createDirectory();
    // The helper is built by hand because making a processor would write a Default into the root.
    // Both pointers are null, so listing has to manage with the path alone.
    PresetFolderHelper folder { root().getFullPathName(), nullptr, nullptr };
    EXPECT_TRUE (listPresetFiles (folder).isEmpty());
}

TEST_F (DefaultPreset, ADamagedDefaultIsMovedAsideAndRewritten)
{
    root().createDirectory();
    ASSERT_TRUE (defaultFile().replaceWithText ("VC2!garbage"));
    PluginProcessor processor;
    EXPECT_EQ (drive (processor), 0.0f);

    // Nothing is lost: the damaged bytes sit beside it under a name that is no preset.
    const auto aside = root().getChildFile ("Default.T596Preset.damaged");
    ASSERT_TRUE (aside.existsAsFile());
    EXPECT_EQ (aside.loadFileAsString(), "VC2!garbage");

    // The new Default is a whole state block, loaded at once.
    juce::MemoryBlock block;
    ASSERT_TRUE (defaultFile().loadFileAsData (block));
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    // getXmlFromBinary gives null for data that is not a state block, so this has to stop the test
    // before xml is dereferenced.
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "T596");
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Default");
    EXPECT_EQ (countSettings (processor, cv_t596_presetname), 1);

    // A second damage keeps the first one's copy too.
    ASSERT_TRUE (defaultFile().replaceWithText ("second"));
    // The aside name is already taken by now. The older copy must keep its bytes, and the second
    // one must go to another name that also contains "damaged", which makes two matches.
    PluginProcessor again;
    EXPECT_EQ (aside.loadFileAsString(), "VC2!garbage");
    EXPECT_EQ (root().findChildFiles (juce::File::findFiles, false, "*damaged*").size(), 2);
}

// A Default nested far too deep to parse safely is damaged like any other: moved
// aside and rewritten, never handed to the parser (which ran out of stack on it).
TEST_F (DefaultPreset, ADefaultNestedTooDeepIsMovedAsideAndRewritten)
{
    // The starting point is a valid preset with drive 42. If the nested version were loaded after
    // all, the check below would read 42 instead of 0.
    writeDefaultWithDrive (42.0f, defaultFile());
    juce::MemoryBlock block;
    ASSERT_TRUE (defaultFile().loadFileAsData (block));
    const auto damaged = tarvolo::test::nestedDeep (block, 200000);
    ASSERT_TRUE (defaultFile().replaceWithData (damaged.getData(), damaged.getSize()));

    PluginProcessor processor;
    EXPECT_EQ (drive (processor), 0.0f);
    EXPECT_TRUE (root().getChildFile ("Default.T596Preset.damaged").existsAsFile());
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Default");
}

TEST_F (DefaultPreset, AnEmptyDefaultCountsAsMissing)
{
    root().createDirectory();
    ASSERT_TRUE (defaultFile().create());
    ASSERT_EQ (defaultFile().getSize(), 0);
    PluginProcessor processor;
    EXPECT_GT (defaultFile().getSize(), 9);
    EXPECT_EQ (processor.getSettingValue (cv_t596_presetname, settingsType).toString(), "Default");
    EXPECT_EQ ((double) processor.getSettingValue (cv_t596_width, settingsType), 931.0);
}

TEST_F (DefaultPreset, TheDefaultIsWrittenWithoutLeavingTemporaryFiles)
{
    PluginProcessor processor;
    ASSERT_TRUE (defaultFile().existsAsFile());
    const auto all = root().findChildFiles (juce::File::findFiles, false, "*");
    // The message names the surplus file. It is also fine when the list is empty, because
    // juce::Array gives a default object for an index out of range.
    ASSERT_EQ (all.size(), 1) << all[1].getFullPathName();
    EXPECT_EQ (all[0], defaultFile());
}

TEST_F (DefaultPreset, WritingADefaultSettingChangesTheFileButNotTheState)
{
    PluginProcessor processor;
    // The two writes cover both cases: the tooltip setting is not in the file yet and has to be
    // added, while width is there as 931 and has to be replaced.
    processor.writeDefaultPresetSetting (1, cv_t596_tooltip_btn, settingsType);
    processor.writeDefaultPresetSetting (1100, cv_t596_width, settingsType);

    EXPECT_EQ (processor.getSettingValue (cv_t596_tooltip_btn, settingsType).toString(), "Invalid Tree!!");
    EXPECT_EQ ((double) processor.getSettingValue (cv_t596_width, settingsType), 931.0);

    // A new instance loads the changed file, which shows what was written. The width count of 1
    // proves that 1100 replaced 931 instead of being stored beside it.
    PluginProcessor next;
    EXPECT_EQ ((int) next.getSettingValue (cv_t596_tooltip_btn, settingsType), 1);
    EXPECT_EQ ((int) next.getSettingValue (cv_t596_width, settingsType), 1100);
    EXPECT_EQ (countSettings (next, cv_t596_width), 1);
}
