#pragma once

/** What the pages need from the main editor component (the application's
    window content implements it; page tests hand the pages a fake). Message
    thread only. */
class MainComponentView
{
public:
    virtual ~MainComponentView() = default;

    /** Makes `modelIndex` current for the whole editor (0 to 42 are models;
        anything else is no model): the pages adapt and the window is re-titled. */
    virtual void setModel(int modelIndex) = 0;

    /** The current model index (44 while there is none). */
    virtual int getCurrentModel() const = 0;

    /** The index of the page tab now showing: 0 setup, 1 configuration, 2 equaliser. */
    virtual int getCurrentTabIndex() const = 0;
};
