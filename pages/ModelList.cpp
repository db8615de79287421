/*
 * Appends the catalogue's models to the box; ids start at 1 because ComboBox keeps 0 for no
 * selection.
 */
#include "pages/ModelList.h"

#include "model/ModelCatalogue.h"

void fillModelList(juce::ComboBox& box)
{
    for (int i = 0; i < ModelCatalogue::modelCount; ++i)
    {
        box.addItem(ModelCatalogue::modelName(i), i + 1);
        if (ModelCatalogue::endsSeries(i))
            box.addSeparator();
    }
}
