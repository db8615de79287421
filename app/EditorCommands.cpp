/*
 * Brings key presses, menu items and direct calls together on one set of actions through the
 * command manager: commands end in perform(), which calls the matching member of `actions`.
 * getCommandInfo() supplies the names, keys and enabled states that the menu and shortcutText()
 * read back from the manager. Recent files are not commands: buildMenu() stores the list it
 * offers, and menuItemChosen() later looks the choice up there.
 */
#include "app/EditorCommands.h"

#include <utility>

EditorCommands::EditorCommands(Actions what) : actions(std::move(what))
{
    // Registering calls getAllCommands() and getCommandInfo() at once, so canUndo and canRedo
    // already run here and must be callable by now.
    manager.registerAllCommandsForTarget(this);
    // The search for a command's target starts here whatever component has the focus, and ends
    // here, as getNextCommandTarget() returns null.
    manager.setFirstCommandTarget(this);
}

EditorCommands::~EditorCommands()
{
    // The manager is a member and outlives this body, so it must let go of its pointer to this
    // target first.
    manager.setFirstCommandTarget(nullptr);
}

juce::KeyListener* EditorCommands::keyListener()
{
    // The manager owns the mappings: the caller must not delete them, and must remove the listener
    // before this object goes.
    return manager.getKeyMappings();
}

void EditorCommands::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    // An id left out here is never registered, so it would get neither a key nor a menu item.
    commands.addArray(
        {open, save, saveAs, undo, redo, showSetup, showConfiguration, showEqualiser, shortcuts, about});
}

void EditorCommands::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    // Command on macOS, Ctrl elsewhere.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    switch (id)
    {
    case open:
        info.setInfo("Load...", "Loads a preset file", "File", 0);
        info.addDefaultKeypress('o', ctrl);
        break;
    case save:
        info.setInfo("Save", "Saves the preset to its file", "File", 0);
        info.addDefaultKeypress('s', ctrl);
        break;
    case saveAs:
        info.setInfo("Save As...", "Saves the preset to a file of your choice", "File", 0);
        info.addDefaultKeypress('s', ctrl | shift);
        break;
    case undo:
        info.setInfo("Undo", "Undoes the last edit", "Edit", 0);
        info.addDefaultKeypress('z', ctrl);
        // While inactive, the command is greyed in the menu and the manager refuses to run it.
        info.setActive(actions.canUndo());
        break;
    case redo:
        info.setInfo("Redo", "Redoes the last edit undone", "Edit", 0);
        info.addDefaultKeypress('z', ctrl | shift);
        info.addDefaultKeypress('y', ctrl);
        info.setActive(actions.canRedo());
        break;
    case showSetup:
        info.setInfo("Setup", "Shows the Setup tab", "View", 0);
        info.addDefaultKeypress('1', ctrl);
        break;
    case showConfiguration:
        info.setInfo("Configuration", "Shows the Configuration tab", "View", 0);
        info.addDefaultKeypress('2', ctrl);
        break;
    case showEqualiser:
        info.setInfo("Equaliser", "Shows the Equaliser tab", "View", 0);
        info.addDefaultKeypress('3', ctrl);
        break;
    case shortcuts:
        info.setInfo("Keyboard Shortcuts", "Lists the keyboard shortcuts", "Help", 0);
        info.addDefaultKeypress(juce::KeyPress::F1Key, 0);
        // Ctrl+? is Ctrl+Shift+/ on most keyboards.
        info.addDefaultKeypress('?', ctrl | shift);
        info.addDefaultKeypress('/', ctrl | shift);
        break;
    case about:
        info.setInfo("About KORVANE Edit", "Shows the version and the licence", "Help", 0);
        break;
    default:
        break;
    }
}

bool EditorCommands::perform(const InvocationInfo& info)
{
    switch (info.commandID)
    {
    case open:
        actions.open();
        return true;
    case save:
        actions.save();
        return true;
    case saveAs:
        actions.saveAs();
        return true;
    case undo:
        actions.undo();
        return true;
    case redo:
        actions.redo();
        return true;
    case showSetup:
        // Tabs count from 0 but their keys from 1: Ctrl+1 shows tab 0, Ctrl+3 tab 2.
        actions.showTab(0);
        return true;
    case showConfiguration:
        actions.showTab(1);
        return true;
    case showEqualiser:
        actions.showTab(2);
        return true;
    case shortcuts:
        actions.shortcuts();
        return true;
    case about:
        actions.about();
        return true;
    default:
        return false;
    }
}

bool EditorCommands::invoke(int id)
{
    // False means synchronously: the action has run by the time this returns.
    return manager.invokeDirectly(id, false);
}

juce::PopupMenu EditorCommands::buildMenu()
{
    juce::PopupMenu menu;
    menu.addCommandItem(&manager, open);
    menu.addCommandItem(&manager, save);
    menu.addCommandItem(&manager, saveAs);

    // Kept as a copy, so that an item's index still means the same file if the recent list changes
    // while the menu is open.
    offeredRecentFiles = actions.recentFiles();
    juce::PopupMenu recent;
    for (int i = 0; i < offeredRecentFiles.size(); ++i)
        recent.addItem(recentFileBase + i, juce::File(offeredRecentFiles[i]).getFileName());
    menu.addSubMenu("Recent Files", recent, !offeredRecentFiles.isEmpty());

    menu.addSeparator();
    menu.addCommandItem(&manager, undo);
    menu.addCommandItem(&manager, redo);
    menu.addSeparator();
    menu.addCommandItem(&manager, shortcuts);
    menu.addCommandItem(&manager, about);
    return menu;
}

void EditorCommands::showMenu(juce::Component& button)
{
    // The commands' states (undo and redo) are asked for as the menu is built.
    manager.commandStatusChanged();
    buildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&button),
                              juce::ModalCallbackFunction::create(
                                  [self = juce::WeakReference<EditorCommands>(this)](int chosen)
                                  {
                                      // The menu closes after showMenu() has returned, when this
                                      // object may already be deleted.
                                      if (auto* commands = self.get())
                                          commands->menuItemChosen(chosen);
                                  }));
}

void EditorCommands::menuItemChosen(int id)
{
    // The third file has id 0x4c02, giving index 2. A dismissed menu gives 0 and commands have ids
    // below 0x4c00, so both come out negative and are ignored here.
    const int index = id - recentFileBase;
    if (index >= 0 && index < offeredRecentFiles.size())
        actions.openRecent(juce::File(offeredRecentFiles[index]));
}

juce::String EditorCommands::shortcutText()
{
    juce::String text;
    // "About" is left out because it has no key.
    for (const int id :
         {open, save, saveAs, undo, redo, showSetup, showConfiguration, showEqualiser, shortcuts})
    {
        juce::StringArray keys;
        for (const auto& key : manager.getKeyMappings()->getKeyPressesAssignedToCommand(id))
            keys.add(key.getTextDescriptionWithIcons());
        // "Save As..." is listed as "Save As", followed by its keys.
        text << manager.getNameOfCommand(id).trimCharactersAtEnd(".") << ":  " << keys.joinIntoString(", ")
             << "\n";
    }
    return text.trimEnd();
}
