/*
 * Draws the page frame in proportion to the panel's current size and passes that size to the
 * processor's settings.
 */
#include "editor/MainPanelStandIn.h"

#include "editor/PanelGeometry.h"
#include "editor/controls/EmbeddedImages.h"
#include "engine/PluginProcessor.h"
#include "shared/Identifiers.h"

#include <TarvoloArt.h>

// Only the processor's address is kept, so the processor must outlive this panel.
MainPanelStandIn::MainPanelStandIn (PluginProcessor& p) : processor (&p)
{
    backgroundImage = EmbeddedImages::load (TarvoloArt::panel_background_png, TarvoloArt::panel_background_pngSize);
    pageFrameImage = EmbeddedImages::load (TarvoloArt::page_frame_png, TarvoloArt::page_frame_pngSize);
}

void MainPanelStandIn::storeEditorSize()
{
    processor->setSettingValue (getWidth(), cv_t596_width, settingsType);
    processor->setSettingValue (getHeight(), cv_t596_height, settingsType);
    processor->guiRefreshPending = true;
}

void MainPanelStandIn::paint (juce::Graphics& g)
{
    const auto page = PanelGeometry::page;
    // Each axis has its own factor: at 1862 x 489, sx is 2 and sy is 1, so the 642 x 306 page is
    // drawn 1284 x 306.
    const float sx = (float) getWidth() / PanelGeometry::panelWidth;
    const float sy = (float) getHeight() / PanelGeometry::panelHeight;
    if (pageFrameImage.isValid())
        g.drawImage (pageFrameImage, { page.x * sx, page.y * sy, page.w * sx, page.h * sy },
                     juce::RectanglePlacement::stretchToFit);
}
