/*
 * Defines the text constants that the rest of the program shares: product names, parameter
 * identifiers, settings keys and choice lists. They are built during static initialisation from
 * literals and compile-time counts, so none needs another to be ready first. A global in another
 * source file must not read them in its own initialiser, because the order between source files is
 * not fixed. Parallel lists are matched by index, so their order is part of their meaning.
 */
#include "shared/Identifiers.h"

namespace
{
// Joins prefix, running number and suffix, count times, numbering from first. With first 1 and
// count 6 the numbers run from 1 to 6; a count of zero gives an empty list.
juce::StringArray numbered (const char* prefix, const char* suffix, int first, int count)
{
    juce::StringArray ids;
    for (int i = 0; i < count; ++i)
        ids.add (juce::String (prefix) + juce::String (first + i) + suffix);
    return ids;
}
} // namespace

const juce::String productName { "T596 Tarvolo" };
const juce::String productFolderName { "T596 Tarvolo" };
const juce::String productCode { "T596" };
const juce::String presetExtension { ".T596Preset" };

const juce::String cv_t596_infodump_btn { "cv_t596_infodump_btn" };
const juce::String cv_t596_bypass_btn { "cv_t596_bypass_btn" };
const juce::String cv_t596_pol_btn { "cv_t596_pol_btn" };
const juce::String cv_t596_flipeq_btn { "cv_t596_flipeq_btn" };
const juce::String cv_t596_mainout_sldr { "cv_t596_mainout_sldr" };
const juce::String cv_t596_drive_sldr { "cv_t596_drive_sldr" };
const juce::String cv_t596_scale_box { "cv_t596_scale_box" };
const juce::String cv_t596_linkmin_sldr { "cv_t596_linkmin_sldr" };
const juce::String cv_t596_linkmax_sldr { "cv_t596_linkmax_sldr" };
const juce::String cv_t596_voi_sldr { "cv_t596_voi_sldr" };
const juce::String cv_t596_voisat_sldr { "cv_t596_voisat_sldr" };
const juce::String cv_t596_eqsat_sldr { "cv_t596_eqsat_sldr" };
const juce::String cv_t596_eqmul_sldr { "cv_t596_eqmul_sldr" };
const juce::String cv_t596_drivemulti_sldr { "cv_t596_drivemulti_sldr" };
const juce::String cv_t596_msdi_box { "cv_t596_msdi_box" };
const juce::String cv_t596_msdisolo_btn { "cv_t596_msdisolo_btn" };
const juce::String cv_t596_ingain_sldr { "cv_t596_ingain_sldr" };
const juce::String cv_t596_outgain_sldr { "cv_t596_outgain_sldr" };
const juce::String cv_t596_refnote_sldr { "cv_t596_refnote_sldr" };

// These names count from 1 while the switches below count from 0, so index 0 pairs
// cv_t596_sat1_sldr with cv_t596_drvsat0actv_btn.
const juce::StringArray driveBandIds = numbered ("cv_t596_sat", "_sldr", 1, numDriveBands);
const juce::StringArray driveBandActiveIds = numbered ("cv_t596_drvsat", "actv_btn", 0, numDriveBands);

const juce::StringArray bandActiveIds = numbered ("cv_t596_eq", "actv_btn", 0, numBands);
// The names carry frequencies, which the helper cannot number. The order must still match the
// numbered lists: index 5 is the 1k band and goes with cv_t596_eq5actv_btn.
const juce::StringArray eqGainIds { "cv_t596_eqgain31_sldr",  "cv_t596_eqgain63_sldr",  "cv_t596_eqgain125_sldr",
                                    "cv_t596_eqgain250_sldr", "cv_t596_eqgain500_sldr", "cv_t596_eqgain1k_sldr",
                                    "cv_t596_eqgain2k_sldr",  "cv_t596_eqgain4k_sldr",  "cv_t596_eqgain8k_sldr",
                                    "cv_t596_eqgain16k_sldr" };
const juce::StringArray minQIds = numbered ("cv_t596_minq", "_sldr", 0, numBands);
const juce::StringArray maxQIds = numbered ("cv_t596_maxq", "_sldr", 0, numBands);
const juce::StringArray linkEqIds = numbered ("cv_t596_linkeq", "_btn", 0, numBands);

const juce::String settingsType { "EXTRA" };
const juce::String cv_t596_version { "cv_t596_version" };
const juce::String cv_t596_reddotstate { "cv_t596_reddotstate" };
const juce::String cv_t596_width { "cv_t596_width" };
const juce::String cv_t596_height { "cv_t596_height" };
const juce::String cv_t596_tooltip_btn { "cv_t596_tooltip_btn" };
const juce::StringArray backupMinQIds = numbered ("cv_t596_backupminq", "", 0, numBands);
const juce::StringArray backupMaxQIds = numbered ("cv_t596_backupmaxq", "", 0, numBands);

const juce::StringArray stereoMatrixNames { "Stereo", "L", "R", "Mid", "Side" };
// The position selects the band set of the same index, so MIX at 13 picks the fourteenth set.
// Moving a name without its set would give that choice other frequencies.
const juce::StringArray scaleNames { "ISO", "E", "F",     "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb",
                                     "B",   "C", "C#/Db", "D",     "D#/Eb", "MIX",   "MASTER" };

const juce::String invalidSettingText { "Invalid Tree!!" };
