// The preset list's rows on screen: drawing (star and name), the star box, and
// what a click, a double click or a drag on a row does. Message thread only.

#include "editor/browser/MListBox.h"
#include "editor/browser/MListBoxModel.h"
#include "editor/controls/EditorTypeface.h"

namespace
{
const juce::String filledStar = juce::String::charToString ((juce::juce_wchar) 0x2605);
const juce::String hollowStar = juce::String::charToString ((juce::juce_wchar) 0x2606);

int marginFor (int rowHeight)
{
    return juce::jmax (2, rowHeight / 8);
}
int starSideFor (int rowHeight)
{
    return juce::jmax (14, rowHeight - 2 * marginFor (rowHeight));
}
} // namespace

juce::Rectangle<int> MListBoxModel::starBoxForRowHeight (int rowHeight)
{
    const int m = marginFor (rowHeight);
    const int s = starSideFor (rowHeight);
    return { m, m, s, s };
}

int MListBoxModel::nameXForRowHeight (int rowHeight)
{
    return marginFor (rowHeight) + starSideFor (rowHeight) + juce::jmax (6, rowHeight / 6);
}

void MListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::darkgrey);

    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    const auto path = rows[row];
    const auto star = starBoxForRowHeight (height);

    g.setColour (isFavourite (path) ? juce::Colour (0xffffff00) : juce::Colour (0xffffffff));
    g.setFont (EditorTypeface::font (0.9f * (float) star.getHeight()));
    g.drawFittedText (isFavourite (path) ? filledStar : hollowStar, star, juce::Justification::centred, 1);

    const int x = nameXForRowHeight (height);
    g.setColour (juce::Colours::white);
    g.setFont (EditorTypeface::font (0.8f * (float) height));
    g.drawText (presetDisplayName (path), x, 0, juce::jmax (0, width - x - 4), height, juce::Justification::centredLeft,
                true);
}

bool MListBoxModel::isOnStar (int row, const juce::MouseEvent& event) const
{
    if (listBox == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return false;

    const auto r = listBox->getRowPosition (row, true);
    const auto p = event.getEventRelativeTo (listBox).position.toInt();
    const auto star = starBoxForRowHeight (listBox->getRowHeight());
    const int dx = p.x - r.getX(), dy = p.y - r.getY();
    return star.getX() <= dx && dx < star.getRight() && star.getY() <= dy && dy < star.getBottom();
}

void MListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (listBox == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return;

    auto file = juce::File (rows[row]);

    if (isOnStar (row, event))
    {
        toggleFavourite (rows[row]);
        listBox->updateContent();
        listBox->repaint (listBox->getRowPosition (row, true).withX (0).withWidth (listBox->getVisibleRowWidth()));
        if (onFavouritesChanged)
            onFavouritesChanged (file);
        return;
    }

    listBox->selectRow (row, true, true);
    if (onRowClicked)
        onRowClicked (file);
}

void MListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || ! onRowDoubleClicked)
        return;

    auto file = juce::File (rows[row]);
    onRowDoubleClicked (file);
}

//==============================================================================
// Covers one row and takes its mouse input in place of the framework's row:
// the framework selects a row before it tells the model of the click, which
// would move the selection on every star click. This area decides first.
// A press on an unselected row acts at once (so a drag can follow); a press on
// the selected row or on the star acts at release, unless a drag started.
class MListBoxModel::RowMouseArea : public juce::Component
{
public:
    explicit RowMouseArea (MListBoxModel& m)
        : model (m)
    {
        setInterceptsMouseClicks (true, false);
        setOpaque (false);
    }

    int row = -1;

    void mouseDown (const juce::MouseEvent& e) override
    {
        dragging = false;
        actOnRelease = false;

        if (! isEnabled() || model.listBox == nullptr)
            return;

        pressedOnStar = model.isOnStar (row, e);
        if (pressedOnStar || model.listBox->isRowSelected (row))
            actOnRelease = true;
        else
            model.listBoxItemClicked (row, e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! actOnRelease || dragging || ! isEnabled())
            return;

        actOnRelease = false;
        // Decided where the button went down: a press on the star that ends
        // beside it is still a star click, never a load.
        model.listBoxItemClicked (row, e.withNewPosition (e.mouseDownPosition));
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        // The second click on a star is another star click (mouseUp), not a load.
        if (isEnabled() && ! model.isOnStar (row, e))
            model.listBoxItemDoubleClicked (row, e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        auto* list = model.listBox;
        if (list == nullptr || ! isEnabled() || dragging || ! e.mouseWasDraggedSinceMouseDown())
            return;

        juce::SparseSet<int> rowsToDrag;
        if (list->isRowSelected (row))
            rowsToDrag = list->getSelectedRows();
        else
            rowsToDrag.addRange (juce::Range<int>::withStartAndLength (row, 1));

        const auto description = model.getDragSourceDescription (rowsToDrag);
        if (description.isVoid())
            return;

        dragging = true;
        list->startDragAndDrop (e, rowsToDrag, description, true);
    }

private:
    MListBoxModel& model;
    bool dragging = false, actOnRelease = false, pressedOnStar = false;
};

juce::Component* MListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* area = dynamic_cast<RowMouseArea*> (existing);
    if (area == nullptr)
    {
        delete existing;
        area = new RowMouseArea (*this);
    }
    area->row = row;
    return area;
}
