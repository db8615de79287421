#include "pages/ModelList.h"

#include "model/ModelCatalogue.h"

void fillModelList(juce::ComboBox& box)
{
    for (int i = 0; i < ModelCatalogue::modelCount; ++i)
    {
        box.addItem(ModelCatalogue::modelName(i), i + 1);
        const int next = i + 1;
        const bool lastOfSeries = next == ModelCatalogue::modelCount ||
                                  ModelCatalogue::seriesOf(next) != ModelCatalogue::seriesOf(i);
        // ComboBox never adds a separator directly after another one.
        if (lastOfSeries)
            box.addSeparator();
    }
}
