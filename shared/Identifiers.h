#pragma once

#include <juce_core/juce_core.h>

// Identifiers, settings keys and name lists shared by the engine, the editor and
// the preset browser. All of them are built once at module load and never written
// afterwards; compare them by text, never by address.

inline constexpr int numBands = 10;
inline constexpr int numDriveBands = 6;

extern const juce::String productName;
extern const juce::String productFolderName;
extern const juce::String productCode;
extern const juce::String presetExtension;

// Single parameter identifiers (the suffix names the kind of control).
extern const juce::String cv_t596_infodump_btn;
extern const juce::String cv_t596_bypass_btn;
extern const juce::String cv_t596_pol_btn;
extern const juce::String cv_t596_flipeq_btn;
extern const juce::String cv_t596_mainout_sldr;
extern const juce::String cv_t596_drive_sldr;
extern const juce::String cv_t596_scale_box;
extern const juce::String cv_t596_linkmin_sldr;
extern const juce::String cv_t596_linkmax_sldr;
extern const juce::String cv_t596_voi_sldr;
extern const juce::String cv_t596_voisat_sldr;
extern const juce::String cv_t596_eqsat_sldr;
extern const juce::String cv_t596_eqmul_sldr;
extern const juce::String cv_t596_drivemulti_sldr;
extern const juce::String cv_t596_msdi_box;
extern const juce::String cv_t596_msdisolo_btn;
extern const juce::String cv_t596_ingain_sldr;
extern const juce::String cv_t596_outgain_sldr;
extern const juce::String cv_t596_refnote_sldr;

// Drive stage amounts ("Drive 1".."Drive 6": cv_t596_sat1_sldr..) and switches
// (cv_t596_drvsat0actv_btn..): index 0 is the first stage.
extern const juce::StringArray driveBandIds;
extern const juce::StringArray driveBandActiveIds;

// Per-band identifiers, index 0 = the lowest (31 Hz) band.
extern const juce::StringArray bandActiveIds; // cv_t596_eq0actv_btn ..
extern const juce::StringArray eqGainIds;     // cv_t596_eqgain31_sldr ..
extern const juce::StringArray minQIds;       // cv_t596_minq0_sldr ..
extern const juce::StringArray maxQIds;       // cv_t596_maxq0_sldr ..
extern const juce::StringArray linkEqIds;     // cv_t596_linkeq0_btn ..

// Settings entries: "EXTRA" children of the state tree, not parameters.
extern const juce::String settingsType; // "EXTRA"
extern const juce::String cv_t596_version;
extern const juce::String cv_t596_reddotstate;
extern const juce::String cv_t596_width;
extern const juce::String cv_t596_height;
extern const juce::String cv_t596_tooltip_btn;
extern const juce::StringArray backupMinQIds; // cv_t596_backupminq0 ..
extern const juce::StringArray backupMaxQIds; // cv_t596_backupmaxq0 ..

// These four keys exist as one copy per source file; readers compare them by text.
static const juce::String cv_t596_presetname { "cv_t596_presetname" };
static const juce::String cv_t596_iometermode_btn { "cv_t596_iometermode_btn" };
static const juce::String cv_t596_graphType_sldr { "cv_t596_graphType_sldr" };
static const juce::String cv_t596_graphradio_sldr { "cv_t596_graphradio_sldr" };

// Choice lists of "Matrix" and "Scale"; a choice's index is its position here.
extern const juce::StringArray stereoMatrixNames;
extern const juce::StringArray scaleNames;

// The text that the settings reader returns for a missing entry.
extern const juce::String invalidSettingText;
