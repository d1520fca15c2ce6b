// The read-out's own texts: the help texts by index and the band hints by
// layout group, matrix mode and band. UTF-8 throughout; the wording is the
// product's and is kept exactly, punctuation included.

#include "editor/controls/LabelDisplayTexts.h"

namespace LabelDisplayTexts
{
// The position in this array is the help index that callers pass to showHelp and helpText, so new
// texts belong at the end: inserting one would shift the meaning of each later index. Entries 27
// and 31 are two literals joined by the compiler, with no comma between the halves; a comma there
// would split them into two entries. LabelDisplay::numHelpTexts has to match the length, as
// helpText checks its index against that constant. Dashes are multi-byte in UTF-8, so readers
// convert with fromUTF8. Entry 0 goes with the index that hides the read-out.
const char* const helpTexts[numHelpTexts] = {
    u8" ",                                                                                           // 0
    u8"Drive 1 – Foundation",                                                                        // 1
    u8"Drive 2 – Weight",                                                                            // 2
    u8"Drive 3 – Body",                                                                              // 3
    u8"Drive 4 – Edge",                                                                              // 4
    u8"Drive 5 – Presence",                                                                          // 5
    u8"Drive 6 – Air",                                                                               // 6
    u8"Scales all EQ bands for quick auditioning of curve variations",                               // 7
    u8"Scales intensity of all 6 DRIVE sliders to explore more or less saturation",                  // 8
    u8"Controls the overall amount of DRIVE applied from the 6-slider curve with 0% being bypassed", // 9
    u8"Voices the EQ toward a more forward or laid-back tone",                                       // 10
    u8"Density: Odd & even harmonics for added thickness and cohesion",                              // 11
    u8"Placement: Subtle odd harmonics that bring out presence and articulation",                    // 12
    u8"Compensate for EQ gain and maintain proper gain staging",                                     // 13
    u8"Gain-stage the incoming signal. Use Shift key to compensate against Trim Out",                // 14
    u8"Identical to Main Out. Useful when gain staging the signal against the Trim In",              // 15
    u8"Turn off to bypass the plugin",                                                               // 16
    u8"Flips the 10 bands over the 0 dB axis as a creative and corrective tool",                     // 17
    u8"Displays the 10-band frequency sliders",                                                      // 18
    u8"6 saturation engines processed before the Voice Bias",                                        // 19
    u8"Processes and outputs the full stereo signal",                                                // 20
    u8"Process left channel while outputing both channels. Press S to solo it",                      // 21
    u8"Process right channel while outputing both channels. Press S to solo it",                     // 22
    u8"Process mid component while outputing the stereo signal. Press S to solo it",                 // 23
    u8"Process side component while outputing the stereo signal. Press S to solo it",                // 24
    u8"Defines the widest bandwidth when the band is at minimal boost/cut",                          // 25
    u8"Defines the narrowest bandwidth when the band is at maximum boost/cut",                       // 26
    u8"Links this Q to a group. 1st linked band is master; others follow its values. Unlink to restore "
    u8"original Q",                                         // 27
    u8"Adjustment updates all the linked bands",            // 28
    u8"Turn on to bypass the band",                         // 29
    u8"ISO 266, ideal for traditional graphic EQ workflow", // 30
    u8"Musical: Choose from the chromatic scale. Perfect for music-focused EQ where harmonic relationships "
    u8"matter",                                                                                 // 31
    u8"Mix Spread: A musically balanced layout optimized for mixing",                           // 32
    u8"Master Spread: Focuses on key mastering zones for broad tonal balance and final polish", // 33
    u8"Uncluttered view, showing precise slider positions across all 10 bands",                 // 34
    u8"Watch lively, multicolor light bars trace real-time decibel levels",                     // 35
    u8"Adjust bands and see the proportional-Q curve for your EQ moves",                        // 36
    u8"Q Link master section moves all linked bands in unison for fast, consistent control",    // 37
    u8"Qmin value",                                                                             // 38
    u8"Qmax value",                                                                             // 39
    u8"Current Q value at the current gain level",                                              // 40
    u8"Qmin sets the widest the band can be at low gain",                                       // 41
    u8"Qmax sets the narrowest the band can be at high gain",                                   // 42
    u8"Reference pitch for A4. Standard tuning is 440 Hz",                                      // 43
};

// [group][matrix: Stereo, Mid, Side][band][boost, cut]
const char* const bandHints[numHintGroups][numHintMatrices][numBands][2] = {
    {
        {
            // ISO, Stereo
            { u8"Adds deep sub energy and foundation.", u8"Removes excess sub; tightens lows." },
            { u8"Strengthens kick and low-bass punch.", u8"Controls boom; firms up bottom." },
            { u8"Adds body and warmth.", u8"Clears mud; improves definition." },
            { u8"Adds fullness and low-mid weight.", u8"Reduces boxiness; opens mix." },
            { u8"Adds punch and mid density.", u8"Clears congestion; improves clarity." },
            { u8"Adds vocal/guitar presence.", u8"Softens forward mids." },
            { u8"Enhances attack and definition.", u8"Tames harshness or glare." },
            { u8"Adds clarity and sparkle.", u8"Smooths bright edges." },
            { u8"Adds sheen and brilliance.", u8"Controls brittle highs." },
            { u8"Adds air and polish.", u8"Warms the overall tone." },
        },
        {
            // ISO, Mid
            { u8"Adds deep sub energy; enhances power and size.", u8"Tightens sub region; avoids boom and rumble." },
            { u8"Strengthens bass punch; adds warmth to kick and body.",
              u8"Clears low buildup; improves definition and focus." },
            { u8"Adds warmth and fullness to the mix core.", u8"Reduces muddiness; enhances clarity and headroom." },
            { u8"Restores lower-mid presence; makes mix fuller.", u8"Removes boxiness; opens the soundstage." },
            { u8"Adds mid warmth and glue between instruments.",
              u8"Reduces congestion; gives space to vocals and snare." },
            { u8"Adds presence; helps lead instruments cut through.",
              u8"Softens aggressive mids; improves smoothness." },
            { u8"Lifts clarity and definition for vocals and guitars.",
              u8"Controls harsh midrange; reduces ear fatigue." },
            { u8"Accentuates bite and transient sparkle.", u8"Tames sharp edges; restores natural tone." },
            { u8"Adds air, brightness, and mix openness.", u8"Smooths sibilance and high-end glare." },
            { u8"Enhances silky air and depth; adds polish.", u8"Reduces excessive sheen; restores analog softness." },
        },
        {
            // ISO, Side
            { u8"Slightly widens low ambience (rarely used).", u8"Centers subs for solid low foundation." },
            { u8"Adds low-end width for natural room feel.", u8"Focuses low punch; avoids smeared bass image." },
            { u8"Expands stereo warmth; gives body to sides.", u8"Clears low-mid haze; tightens stereo image." },
            { u8"Adds depth and gentle stereo body.", u8"Reduces muddy sides; improves low clarity." },
            { u8"Enhances wide mid textures (guitars, keys).", u8"Centers focus; improves vocal definition." },
            { u8"Opens mid stereo field; improves separation.", u8"Controls mid harshness; balances image." },
            { u8"Adds width and liveliness to upper mids.", u8"Softens brittle stereo presence." },
            { u8"Expands stereo sparkle; adds brilliance.", u8"Reduces sharp stereo top; smooths highs." },
            { u8"Adds shimmer and air width.", u8"Controls excessive brightness; keeps focus." },
            { u8"Introduces airy spaciousness and dimension.", u8"Prevents thin or phasey high field." },
        },
    },
    {
        {
            // Musical, Stereo
            { u8"Adds sub foundation and depth.", u8"Tightens lows; removes rumble." },
            { u8"Reinforces low-bass punch.", u8"Controls boom; firms low end." },
            { u8"Adds warmth and groove.", u8"Clears muddiness; improves separation." },
            { u8"Adds body to rhythm and tone.", u8"Reduces thickness; increases clarity." },
            { u8"Adds low-mid richness and cohesion.", u8"Removes boxiness; opens space." },
            { u8"Enhances mid presence and detail.", u8"Eases buildup; restores balance." },
            { u8"Adds upper-mid clarity and presence.", u8"Tames aggressive tone." },
            { u8"Adds sparkle and articulation.", u8"Smooths bright edges." },
            { u8"Adds shimmer and brilliance.", u8"Reduces harsh highs." },
            { u8"Adds airy polish and space.", u8"Warms and softens top end." },
        },
        {
            // Musical, Mid
            { u8"Adds sub weight and foundation.", u8"Removes sub rumble; tightens low end." },
            { u8"Reinforces bass punch and fullness.", u8"Clears boominess; firms up low region." },
            { u8"Adds warmth and groove body.", u8"Opens low mids; improves separation." },
            { u8"Adds presence and body to fundamentals.", u8"Reduces mud; clarifies arrangement." },
            { u8"Restores low-mid richness and density.", u8"Cuts boxiness; adds depth and clarity." },
            { u8"Boosts tone body; helps instruments glue.", u8"Clears congestion; adds openness." },
            { u8"Adds definition and forwardness.", u8"Softens honkiness; relaxes mix center." },
            { u8"Adds clarity, vocal shine, and snap.", u8"Controls aggression; smooths presence." },
            { u8"Adds air, detail, and transient lift.", u8"Reduces brittle highs; eases fatigue." },
            { u8"Adds silky air and depth.", u8"Softens top sheen; restores warmth." },
        },
        {
            // Musical, Side
            { u8"Rarely used; can add low ambience width.", u8"Centers sub-energy; tightens bass image." },
            { u8"Adds stereo warmth and depth.", u8"Focuses bass; improves punch." },
            { u8"Widens low body; natural room size.", u8"Cleans up low stereo; increases focus." },
            { u8"Adds stereo fullness; enhances groove.", u8"Clears muddiness; centers main tone." },
            { u8"Expands stereo density; glues mix.", u8"Opens midrange focus." },
            { u8"Widens core mids; adds openness.", u8"Centers focus; reduces phase haze." },
            { u8"Adds stereo articulation and life.", u8"Softens edgy stereo content." },
            { u8"Opens upper mids; adds space around leads.", u8"Reduces harsh stereo energy." },
            { u8"Adds shimmer and high stereo detail.", u8"Controls excessive brightness." },
            { u8"Adds air width and space dimension.", u8"Prevents over-wide or thin top." },
        },
    },
    {
        {
            // MIX, Stereo
            { u8"Add deep weight and sub impact", u8"Remove rumble and low-end blur" },
            { u8"Strengthen bass punch and definition", u8"Tighten lows; reduce boomy kick/bass" },
            { u8"Add warmth and body", u8"Reduce mud and low-mid heaviness" },
            { u8"Fill mix body and fullness", u8"Clear boxiness and low-mid clutter" },
            { u8"Add mid punch and presence", u8"Soften buildup and hollow mids" },
            { u8"Push forward midrange bite", u8"Remove honkiness; smooth mids" },
            { u8"Enhance vocal and instrument clarity", u8"Tame nasal tone; soften harsh mids" },
            { u8"Add edge and articulation", u8"Smooth aggressive or piercing tones" },
            { u8"Increase sparkle and clarity", u8"Reduce sibilance and brittleness" },
            { u8"Add airy openness and sheen", u8"Soften excessive top-end bite" },
        },
        {
            // MIX, Mid
            { u8"Adds sub weight and depth to the mix core — kick and low-end bloom.",
              u8"Tightens sub energy; improves definition and prevents low-end buildup." },
            { u8"Enhances bass punch and warmth in the center; more body and groove.",
              u8"Cleans up muddiness from kick/bass overlap." },
            { u8"Adds lower mid warmth and thickness to vocals and guitars.",
              u8"Removes boxy resonance or low-mid congestion." },
            { u8"Brings fullness and cohesion to the mix center — body for snare/vocals.",
              u8"Opens the mix by reducing mud and buildup in the lower mids." },
            { u8"Adds mid punch and forwardness to the mix; strengthens body instruments.",
              u8"Clears up nasal or congested tone in the center image." },
            { u8"Brings presence and definition to mid instruments; emphasizes detail.",
              u8"Softens aggressive midrange; smooths vocal harshness." },
            { u8"Enhances vocal intelligibility and harmonic grit.",
              u8"Reduces mid glare and balances crowded arrangements." },
            { u8"Adds clarity, snap, and articulation to lead elements.",
              u8"Tames biting upper mids; smooths brittle guitars or vocals." },
            { u8"Adds brilliance and presence to cymbals, guitars, and vocals.",
              u8"Controls harshness or sharp sibilance." },
            { u8"Introduces air and sheen to the master center image.",
              u8"Tames excessive brightness; restores warmth and roundness." },
        },
        {
            // MIX, Side
            { u8"Adds stereo low-end spread; use sparingly for wide bass ambience.",
              u8"Centers the low end; prevents smeared or unfocused stereo bass." },
            { u8"Widens low warmth; subtle ambience in room or overhead mics.",
              u8"Tightens stereo bass image for punch and mono stability." },
            { u8"Adds body width to guitars and stereo pads.", u8"Cleans up low-mid fog from wide instruments." },
            { u8"Expands stereo warmth and space for rhythm guitars or reverb tails.",
              u8"Prevents boxy width; increases clarity and focus." },
            { u8"Enhances stereo body and sense of room; great for wide guitars.",
              u8"Removes muddy stereo coloration from mid-heavy sources." },
            { u8"Wider sense of mid detail; useful for percussive stereo texture.",
              u8"Tames edgy stereo presence; improves focus." },
            { u8"Pushes wide vocal harmonics or stereo guitars outward.",
              u8"Narrows image for better mono translation." },
            { u8"Opens stereo field and adds shimmer to panned instruments.",
              u8"Reduces excessive stereo glare; keeps focus centered." },
            { u8"Adds crisp stereo sparkle and width to cymbals, guitars, and FX.",
              u8"Controls sharp stereo highs; avoids phasey width." },
            { u8"Adds airy spaciousness and top-end shimmer in stereo field.",
              u8"Reduces excessive brightness and restores natural width balance." },
        },
    },
    {
        {
            // MASTER, Stereo
            { u8"Add controlled bass weight", u8"Remove excess sub rumble" },
            { u8"Add warmth and fullness", u8"Reduce muddiness and boom" },
            { u8"Strengthen mix body", u8"Remove boxiness and congestion" },
            { u8"Add lower-mid richness", u8"Lighten mix density" },
            { u8"Bring leads slightly forward", u8"Create space around vocals/instruments" },
            { u8"Improve presence and intelligibility", u8"Reduce shoutiness or glare" },
            { u8"Add clean brightness", u8"Tame sibilance and harshness" },
            { u8"Lift air and depth", u8"Remove brittle edge" },
            { u8"Add fine gloss and shimmer", u8"Smooth sharp highs" },
            { u8"Enhance sparkle and openness", u8"Reduce ultra-high glare" },
        },
        {
            // MASTER, Mid
            { u8"Adds controlled sub weight and foundation; strengthens kick focus.",
              u8"Tightens subs; prevents low bloom and excessive resonance." },
            { u8"Restores body and warmth to the mix center.",
              u8"Clears muddy or cloudy low-mids for tighter imaging." },
            { u8"Adds fullness and cohesion between rhythm and vocals.",
              u8"Reduces boxiness; opens low-mid pocket for depth." },
            { u8"Brings musical density and warmth to guitars and snare.",
              u8"Reduces nasal tone; improves separation and clarity." },
            { u8"Adds presence and mid articulation to lead elements.",
              u8"Eases harsh mids; balances forward instruments." },
            { u8"Accentuates vocal clarity and transient sparkle.",
              u8"Controls brittle presence; smooths harsh edges." },
            { u8"Adds definition and mix openness.", u8"Reduces sharpness or sibilance; softens texture." },
            { u8"Adds gentle air and sheen to the mix.", u8"Smooths bright edges; maintains analog warmth." },
            { u8"Extends sparkle and high-frequency breath.", u8"Prevents excessive brightness or hiss." },
            { u8"Introduces silky air; enhances overall dimension.",
              u8"Tames ultra-top energy; keeps natural smoothness." },
        },
        {
            // MASTER, Side
            { u8"Slightly widens low ambience; use only for live feel.",
              u8"Centers bass for mono solidity and punch." },
            { u8"Adds stereo warmth and width to rhythm guitars or rooms.",
              u8"Removes muddy side energy; improves low focus." },
            { u8"Expands low-mid ambience and room tone.", u8"Tightens stereo image; reduces thickness." },
            { u8"Enhances stereo body; subtle sense of space.", u8"Clarifies midrange and improves depth focus." },
            { u8"Opens stereo presence for wide instruments.", u8"Narrows image; centers important mid content." },
            { u8"Increases sense of stereo clarity and brightness.",
              u8"Controls harsh stereo presence; improves coherence." },
            { u8"Adds shimmer and texture to wide elements.", u8"Softens harsh cymbal or reverb spread." },
            { u8"Extends stereo air and brilliance; adds polish.",
              u8"Tames excessive side sparkle; maintains balance." },
            { u8"Adds silky width and high-frequency air.", u8"Reduces overly bright stereo sheen." },
            { u8"Introduces refined spaciousness and open high field.", u8"Prevents thin or phasey top end." },
        },
    },
};
} // namespace LabelDisplayTexts
