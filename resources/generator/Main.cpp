// Artwork generator: draws every embedded image of the editor and writes them
// as PNG files. Run by the build; deterministic (fixed seeds, no clock, no
// system fonts beyond the Inter files passed in).
//
// Usage: tarvolo_artgen <output folder> <folder holding Inter-*.otf>

#include "ArtKit.h"
#include "Artwork.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>
#include <vector>

// Exit codes tell the build what happened: 2 for missing folder arguments, 1 for a file that could
// not be written, 0 otherwise. The first failed write ends the run, so images written before it
// stay in the output folder and later ones are not drawn.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: tarvolo_artgen <output folder> <font folder>\n";
        return 2;
    }
    // JUCE's GUI side has to be up before fonts are loaded and images drawn, and this object shuts
    // it down again when main returns, so it is declared ahead of both.
    juce::ScopedJuceInitialiser_GUI juceInit;
    // getChildFile takes an absolute path as it stands and resolves a relative one against the
    // working directory, so both forms work for either folder.
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    out.createDirectory();
    art::loadFonts (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    // Pairs a file name with the function that draws it. The name is a borrowed pointer, so its
    // text must outlive the jobs vector.
    struct Job
    {
        const char* name;
        std::function<juce::Image()> make;
    };
    std::vector<Job> jobs {
        { "panel_background.png", [] { return art::panelBackground(); } },
        { "page_frame.png", [] { return art::pageFrame (false); } },
        { "page_frame_lit.png", [] { return art::pageFrame (true); } },
        { "eq_scale_overlay.png", [] { return art::eqScaleOverlay(); } },
        { "drive_overlay.png", [] { return art::driveOverlay(); } },
        { "readout_strip.png", [] { return art::readOutStrip(); } },
        { "logo.png", [] { return art::logo(); } },
        { "key_led_green.png", [] { return art::keyLedGreen(); } },
        { "key_led_blue.png", [] { return art::keyLedBlue(); } },
        { "view_led_white.png", [] { return art::viewLedWhite(); } },
        { "view_led_red.png", [] { return art::viewLedRed(); } },
        { "push_rim.png", [] { return art::pushRim(); } },
        { "button_bypass.png", [] { return art::bypassSymbol(); } },
        { "button_polarity.png", [] { return art::polaritySymbol(); } },
        { "button_ab.png", [] { return art::abLabel(); } },
        { "button_copy.png", [] { return art::copyLabels(); } },
        { "button_menu.png", [] { return art::menuSymbol(); } },
        { "button_arrow_left.png", [] { return art::arrow (true); } },
        { "button_arrow_right.png", [] { return art::arrow (false); } },
        { "button_meter_mode.png", [] { return art::meterModeLabel(); } },
        { "button_solo.png", [] { return art::soloLabel(); } },
        { "button_band_switch.png", [] { return art::bandSwitch(); } },
        { "button_link.png", [] { return art::linkSymbol(); } },
        { "button_help.png", [] { return art::helpSymbol(); } },
        { "knob_main.png", [] { return art::mainKnob(); } },
        { "selector_graph_type.png", [] { return art::graphTypeSelector(); } },
        { "fader_band.png", [] { return art::bandFader(); } },
        { "fader_band_back.png", [] { return art::bandFaderBack(); } },
        { "fader_drive.png", [] { return art::driveFader(); } },
        { "slider_q.png", [] { return art::qSlider(); } },
        { "knob_trim.png", [] { return art::trimKnob(); } },
        { "display_ref_pitch.png", [] { return art::refPitchDisplay(); } },
        { "meter_bar.png", [] { return art::meterBar(); } },
        { "meter_hold.png", [] { return art::meterHold(); } },
        { "drive_led.png", [] { return art::driveLed(); } },
    };
    for (int band = 0; band < 10; ++band)
    {
        // Static, so that the text behind the name pointers in jobs is still there after this
        // loop; an array local to the loop body would leave them dangling. Band 0 gives
        // band_bar_1.png.
        static juce::StringArray names;
        names.add ("band_bar_" + juce::String (band + 1) + ".png");
        jobs.push_back ({ names[band].toRawUTF8(), [band] { return art::bandBar (band); } });
    }

    // Only the files named on the command line after the folders are written when
    // any are given; otherwise all of them.
    juce::StringArray wanted;
    for (int i = 3; i < argc; ++i)
        wanted.add (argv[i]);

    for (auto& job : jobs)
    {
        // Names must match exactly, with the .png ending and the same case. The check comes before
        // make(), so unwanted images cost no drawing time; a name that fits no job selects
        // nothing.
        if (! wanted.isEmpty() && ! wanted.contains (job.name))
            continue;
        const auto image = job.make();
        if (! art::writePng (image, out.getChildFile (job.name)))
        {
            std::cerr << "could not write " << job.name << "\n";
            return 1;
        }
    }
    return 0;
}
