// Makes what the user guides show of the product, from the product itself: the
// real editor, opened at its design size of 931 x 489 under a virtual X server,
// photographed in the states the guides describe (drawn at twice the pixel
// density, and the details at three times, so that they stay sharp in print);
// and the texts and tables that the guides quote (the read-out's help texts and
// band hints, the band layouts, the host parameters, the preset browser's keys),
// written as JSON so guide and editor never disagree.
//
// Usage: tarvolo_guide_pictures <output folder>
// Runs on a fresh temporary home folder (the tests' own), so no real preset or
// setting is touched.
// A picture whose bytes did not change is not rewritten (the guides are only
// rebuilt when what they show changed). Single-threaded: everything here runs on
// the message thread, audio included.

#include "editor/PluginEditor.h"
#include "editor/browser/BrowserKeys.h"
#include "editor/controls/LabelDisplayTexts.h"
#include "engine/PluginProcessor.h"
#include "shared/BandTables.h"
#include "shared/Identifiers.h"
#include "shared/platform/Platform.h"
#include "support/TestEnvironment.h"
#include "support/X11Atoms.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Pixel densities of the pictures: a whole-editor picture fills the text width
// of an A4 page (174 mm), so twice the design size gives it about 270 ppi; the
// details are smaller parts of the panel placed as large or larger, so they are
// drawn at three times.
constexpr float editorScale = 2.0f;
constexpr float detailScale = 3.0f;

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// A steady, music-like test programme: a few partials over noise that falls with
// frequency, the same on every run.
class Programme
{
public:
    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = (double) n++ / sampleRate;
            double s = 0.0;
            for (const auto& [f, a] : partials)
                s += a * std::sin (juce::MathConstants<double>::twoPi * f * t);
            low += 0.08 * ((double) noise.nextFloat() - 0.5 - low);
            const double white = (double) noise.nextFloat() - 0.5;
            const float l = (float) (s + 0.9 * low + 0.05 * white);
            const float r = (float) (0.92 * s + 0.9 * low - 0.04 * white);
            buffer.setSample (0, i, l);
            buffer.setSample (1, i, r);
        }
    }

private:
    static constexpr std::pair<double, double> partials[] = {
        { 55.0, 0.16 }, { 110.0, 0.12 }, { 220.0, 0.08 }, { 440.0, 0.05 }, { 1320.0, 0.025 }, { 3960.0, 0.01 },
    };
    juce::Random noise { 596 };
    double low = 0.0;
    juce::int64 n = 0;
};

class Session
{
public:
    explicit Session (const juce::File& folder)
        : out (folder)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~Session()
    {
        closeEditor();
        processor.releaseResources();
    }

    PluginProcessor processor;

    PluginEditor& openEditor()
    {
        editor.reset (dynamic_cast<PluginEditor*> (processor.createEditorIfNeeded()));
        jassert (editor != nullptr);
        editor->setSize (PluginEditor::designWidth, PluginEditor::designHeight);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        play (300);
        return *editor;
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    PluginGUI& panel() { return editor->mainPanel; }

    void set (const juce::String& id, float value)
    {
        if (auto* p = processor.getValueTreeState().getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Runs audio through the processor in real time on the message thread, so the
    // meters, bars and graphs move as they do in a host.
    void play (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        auto due = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            while (due <= juce::Time::getMillisecondCounterHiRes())
            {
                programme.fill (block);
                processor.processBlock (block, midi);
                due += 1000.0 * blockSize / sampleRate;
            }
            pump (5);
        }
    }

    // The whole editor, or a part of it, drawn at a higher pixel density than
    // the screen's.
    void shoot (const juce::String& name, juce::Rectangle<int> area = {}, float scale = editorScale)
    {
        if (area.isEmpty())
            area = editor->getLocalBounds();
        write (name, editor->createComponentSnapshot (area, true, scale));
    }

    void write (const juce::String& name, const juce::Image& image)
    {
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat png;
        if (! png.writeImageToStream (image, bytes))
        {
            std::cerr << "cannot encode " << name << "\n";
            failed = true;
            return;
        }
        writeIfChanged (out.getChildFile (name), bytes.getMemoryBlock());
    }

    void writeIfChanged (const juce::File& file, const juce::MemoryBlock& data)
    {
        juce::MemoryBlock existing;
        if (file.existsAsFile() && file.loadFileAsData (existing) && existing == data)
            return;
        if (! file.replaceWithData (data.getData(), data.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            failed = true;
        }
    }

    bool failed = false;

private:
    juce::File out;
    std::unique_ptr<PluginEditor> editor;
    Programme programme;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
};

// A small preset library for the browser picture: two folders of presets, made
// from the processor's own state, and two favourites.
void makePresetLibrary (Session& s)
{
    const auto root = platform::getCommonDocumentsFolder().getChildFile ("Corvane/" + productFolderName + "/Presets");
    juce::MemoryBlock state;
    s.processor.getStateInformation (state);
    const char* presets[] = { "Mastering/Gentle Glue",  "Mastering/Open Top",    "Mastering/Tape Weight",
                              "Mixing/Drum Bus Punch",  "Mixing/Vocal Presence", "Mixing/Acoustic Guitar",
                              "Mixing/Bass Definition", "Mixing/Mid Focus",      "Mixing/Side Air",
                              "Mixing/Piano Warmth" };
    for (const auto* p : presets)
    {
        auto file = root.getChildFile (juce::String (p) + presetExtension);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (state.getData(), state.getSize());
    }
}

void setEqCurve (Session& s)
{
    const float gains[] = { 2.5f, 1.5f, 0.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f };
    for (int i = 0; i < 10; ++i)
        s.set (eqGainIds[i], gains[i]);
    s.set (cv_t596_drive_sldr, 35.0f);
    s.set (cv_t596_voi_sldr, 1.5f);
    s.set (cv_t596_eqsat_sldr, 20.0f);
    s.set (cv_t596_voisat_sldr, 15.0f);
    s.set (cv_t596_mainout_sldr, -1.5f);
}

void takePictures (Session& s)
{
    makePresetLibrary (s);
    setEqCurve (s);
    auto& editor = s.openEditor();
    auto& panel = s.panel();
    auto* graphType = panel.graphTypeSelector();

    // EQ page with the spectrum bars.
    graphType->setValue (0.0, juce::sendNotificationSync);
    s.play (2500);
    s.shoot ("editor-eq.png");

    // The same with the response curve; the read-out shows a band's hint.
    graphType->setValue (1.0, juce::sendNotificationSync);
    s.play (1500);
    panel.showControlHelp (panel.bandGainSlider (8));
    s.play (200);
    s.shoot ("editor-eq-curve.png");

    // The plain faders view and the details of the page.
    graphType->setValue (2.0, juce::sendNotificationSync);
    s.play (800);
    s.shoot ("editor-eq-faders.png");
    s.shoot ("detail-eq-page.png", panel.eqPage.getBounds(), detailScale);
    graphType->setValue (1.0, juce::sendNotificationSync);

    // Drive page with a drive curve; the read-out names the hovered stage.
    const float drives[] = { 60.0f, 45.0f, 30.0f, 40.0f, 25.0f, 50.0f };
    for (int k = 0; k < 6; ++k)
        s.set ("cv_t596_sat" + juce::String (k + 1) + "_sldr", drives[k]);
    panel.pageSelector.setValue (1.0, juce::sendNotificationSync);
    s.play (1500);
    panel.showControlHelp (panel.driveBandSlider (3));
    s.play (200);
    s.shoot ("editor-drive.png");

    // Parts of the main panel.
    const auto w = editor.getWidth(), h = editor.getHeight();
    s.shoot ("detail-top-bar.png", { 0, 0, w, 27 }, detailScale);
    s.shoot ("detail-left-column.png", { 0, 27, 150, 330 }, detailScale);
    s.shoot ("detail-right-column.png", { w - 150, 27, 150, 330 }, detailScale);
    s.shoot ("detail-knobs.png", { 106, 354, 712, h - 354 }, detailScale);

    // Stereo matrix on Mid with its solo switch.
    panel.pageSelector.setValue (0.0, juce::sendNotificationSync);
    s.set (cv_t596_msdi_box, 3.0f);
    s.play (800);
    s.shoot ("detail-matrix.png", { w - 150, 190, 150, 170 }, detailScale);

    // Bypassed: POWER off hides the pages, meters and trims.
    s.set (cv_t596_msdi_box, 0.0f);
    s.set (cv_t596_bypass_btn, 1.0f);
    s.play (600);
    s.shoot ("editor-bypassed.png");
    s.set (cv_t596_bypass_btn, 0.0f);
    s.play (300);

    // The preset browser, opened by its name button, at a preset of the library.
    auto& presets = panel.presetManager;
    presets.loadPreset (platform::getCommonDocumentsFolder().getChildFile (
        "Corvane/" + productFolderName + "/Presets/Mixing/Vocal Presence" + presetExtension));
    s.play (300);
    presets.listModel.toggleFavourite (
        platform::getCommonDocumentsFolder()
            .getChildFile ("Corvane/" + productFolderName + "/Presets/Mixing/Vocal Presence" + presetExtension)
            .getFullPathName());
    presets.listModel.toggleFavourite (
        platform::getCommonDocumentsFolder()
            .getChildFile ("Corvane/" + productFolderName + "/Presets/Mixing/Drum Bus Punch" + presetExtension)
            .getFullPathName());
    presets.nameButton.triggerClick();
    s.play (800);
    s.shoot ("editor-presets.png");
    presets.setBrowserVisible (false);
    s.play (200);

    s.closeEditor();
}

juce::var textsAsJson()
{
    using namespace LabelDisplayTexts;
    juce::Array<juce::var> help;
    for (const auto* text : helpTexts)
        help.add (juce::String::fromUTF8 (text));

    // hints[group][matrix][band] = [boost, cut]
    juce::Array<juce::var> groups;
    for (const auto& group : bandHints)
    {
        juce::Array<juce::var> matrices;
        for (const auto& matrix : group)
        {
            juce::Array<juce::var> bands;
            for (const auto& band : matrix)
                bands.add (
                    juce::Array<juce::var> { juce::String::fromUTF8 (band[0]), juce::String::fromUTF8 (band[1]) });
            matrices.add (bands);
        }
        groups.add (matrices);
    }

    // The band layouts as the EQ page labels them at A4 = 440 Hz.
    auto* layouts = new juce::DynamicObject();
    for (const auto& name : scaleNames)
    {
        juce::Array<juce::var> labels;
        for (const auto f : scaleBandFrequencies (name, 440.0f))
            labels.add ((int) f);
        layouts->setProperty (name, labels);
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("product", productName);
    root->setProperty ("help", help);
    root->setProperty ("hints", groups);
    root->setProperty ("scaleNames", juce::var (scaleNames));
    root->setProperty ("matrixNames", juce::var (stereoMatrixNames));
    root->setProperty ("layouts", juce::var (layouts));
    return juce::var (root);
}

// Each host parameter as the host sees it. The kind is read from what the
// parameter says of itself (a switch, a list of choices or a range), not from its
// class, so the list stays right whichever parameter classes the processor uses.
juce::var parametersAsJson (PluginProcessor& processor)
{
    juce::Array<juce::var> list;
    for (auto* p : processor.getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        if (hosted == nullptr)
            continue;
        const bool isSwitch = p->isBoolean();
        const auto choices = isSwitch ? juce::StringArray() : p->getAllValueStrings();
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("id", hosted->getParameterID());
        entry->setProperty ("name", p->getName (100));
        entry->setProperty ("kind", isSwitch ? "switch" : choices.isEmpty() ? "range" : "choice");
        entry->setProperty ("min", p->getText (0.0f, 100));
        entry->setProperty ("max", p->getText (1.0f, 100));
        entry->setProperty ("default", p->getText (p->getDefaultValue(), 100));
        entry->setProperty ("defaultValue", p->getDefaultValue());
        entry->setProperty ("numSteps", p->getNumSteps());
        entry->setProperty ("choices", juce::var (choices));
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            const auto& range = ranged->getNormalisableRange();
            entry->setProperty ("start", range.start);
            entry->setProperty ("end", range.end);
        }
        list.add (juce::var (entry));
    }
    return list;
}

// The preset browser's keys, from the list its key handlers use.
juce::var browserKeysAsJson()
{
    juce::Array<juce::var> list;
    for (const auto& key : browserkeys::all())
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("place", browserkeys::nameOf (key.place));
        entry->setProperty ("key", browserkeys::keyName (key));
        entry->setProperty ("action", browserkeys::nameOf (key.action));
        list.add (juce::var (entry));
    }
    return list;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarvolo_guide_pictures <output folder>\n";
        return 2;
    }
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! out.createDirectory())
    {
        std::cerr << "cannot create " << out.getFullPathName() << "\n";
        return 1;
    }

    const auto home = tarvolo::test::makeFreshHome ("guide-pictures");
    tarvolo::test::internWindowManagerAtoms();
    bool failed = false;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        Session session (out);
        takePictures (session);

        auto* data = new juce::DynamicObject();
        data->setProperty ("texts", textsAsJson());
        data->setProperty ("parameters", parametersAsJson (session.processor));
        data->setProperty ("browserKeys", browserKeysAsJson());
        const auto json = juce::JSON::toString (juce::var (data), false);
        juce::MemoryBlock bytes (json.toRawUTF8(), json.getNumBytesAsUTF8());
        session.writeIfChanged (out.getChildFile ("guide-data.json"), bytes);
        failed = session.failed;
    }
    home.deleteRecursively();
    return failed ? 1 : 0;
}
