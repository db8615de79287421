#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's commands, their keys and the menu that offers them: Load,
    Save, Save As, undo and redo, the three tabs, the list of shortcuts and
    "About". What each command does is handed in (Actions); the keys reach the
    commands through keyListener(), which the window listens to. Message
    thread only. */
class EditorCommands : public juce::ApplicationCommandTarget
{
public:
    enum CommandIds
    {
        open = 0x4b01,
        save,
        saveAs,
        undo,
        redo,
        showSetup,
        showConfiguration,
        showEqualiser,
        shortcuts,
        about
    };

    /** What the commands do; every member must be set. */
    struct Actions
    {
        std::function<void()> open, save, saveAs, undo, redo, shortcuts, about;
        std::function<void(int tab)> showTab;
        std::function<bool()> canUndo, canRedo;
        /** The recent preset files, most recent first, and how to open one. */
        std::function<juce::StringArray()> recentFiles;
        std::function<void(const juce::File&)> openRecent;
    };

    explicit EditorCommands(Actions actions);
    ~EditorCommands() override;

    /** Hands key presses to the commands: add it to the window. */
    juce::KeyListener* keyListener();

    /** Shows the menu below `button`: Load, Save, Save As, the recent files,
        undo, redo, the shortcuts and About. */
    void showMenu(juce::Component& button);

    /** The menu as it would show now. */
    juce::PopupMenu buildMenu();

    /** Does what the menu item `id` of the last menu built does (the
        commands' items run through the command manager themselves). */
    void menuItemChosen(int id);

    /** Runs command `id` as its key or menu item would. */
    bool invoke(int id);

    /** The list of the keys, as the shortcuts window shows it. */
    juce::String shortcutText();

    juce::ApplicationCommandManager& getCommandManager() { return manager; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

    /** Menu item ids of the recent files start here. */
    static constexpr int recentFileBase = 0x4c00;

private:
    Actions actions;
    juce::ApplicationCommandManager manager;
    juce::StringArray offeredRecentFiles;

    JUCE_DECLARE_WEAK_REFERENCEABLE(EditorCommands)
    JUCE_DECLARE_NON_COPYABLE(EditorCommands)
};
