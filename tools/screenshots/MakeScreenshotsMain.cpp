// Takes the user guide's screenshots: the real editor window with the
// simulated speaker, offline, connecting and online on every page, written as
// PNG into a folder. Runs under an X display (make docs uses Xvfb).
//   korvane-make-screenshots <folder> <preset.vpr>

#include "app/RemoteControl.h"
#include "device/OscCom.h"
#include "display/Palette.h"
#include "model/Croot.h"
#include "model/ModelCatalogue.h"
#include "pages/CPeqPage.h"
#include "pages/CSetupPage.h"
#include "presets/AppSettings.h"
#include "presets/presetDocument.h"
#include "sim/SimHidBackend.h"
#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iostream>

namespace
{
using testing_support::pumpUntil;

juce::AlertWindow* findAlert()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            return alert;
    return nullptr;
}

juce::Button* findButton(juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            if (button->getButtonText() == text)
                return button;
    return nullptr;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

/** The editor as the application builds it, on a simulated speaker that is
    not plugged in yet, with settings that touch nothing of the user's. The
    window stays off the desktop, so that no window manager resizes or
    decorates it: it paints at its own size, title bar and all. */
class Editor
{
public:
    Editor()
    {
        root.buildAddresses();
        theRoot = &root;
        auto backend = std::make_unique<SimHidBackend>(speaker);
        backend->setPresent(false);
        sim = backend.get();
        window = std::make_unique<juce::DocumentWindow>(
            "KORVANE Edit ", juce::Colour(palette::buttonOn),
            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
        LinkSetup link;
        link.backend = std::move(backend);
        editor = new RemoteControl(*window, root, std::move(link));
        window->setContentOwned(editor, true);
        window->setTitleBarTextCentred(false);
        window->centreWithSize(window->getWidth(), window->getHeight());
        window->setVisible(true);
        document = std::make_unique<presetDocument>(setup(), root, settings);
        setup().setPresetDocument(document.get());
    }

    ~Editor()
    {
        setup().setPresetDocument(nullptr);
        document.reset();
        window.reset();
        while (auto* alert = findAlert())
            delete alert;
        theRoot = nullptr;
    }

    CSetupPage& setup() { return editor->getSetupPage(); }
    CPeqPage& equaliser() { return editor->getPeqPage(); }

    /** Shows page `page` and, on the equaliser page, filter tab `filterTab`. */
    void show(int page, int filterTab = 0)
    {
        editor->getTabs().setCurrentTabIndex(page);
        if (page == 2)
            equaliser().getTabs().setCurrentTabIndex(filterTab);
        settle();
    }

    /** Lets every posted message and repaint through, and the link fall idle. */
    bool settle()
    {
        const bool idle =
            pumpUntil([] { return theOscCom == nullptr || theOscCom->waitingAddresses().empty(); }, 5000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
        return idle;
    }

    juce::Image windowImage() { return window->createComponentSnapshot(window->getLocalBounds()); }

    const SimSpeaker::Settings speaker;
    Croot root;
    AppSettings settings{juce::File()};
    SimHidBackend* sim = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
    RemoteControl* editor = nullptr;
    std::unique_ptr<presetDocument> document;
};

int fail(const juce::String& what)
{
    std::cerr << "korvane-make-screenshots: " << what << '\n';
    return 1;
}

int run(const juce::File& folder, const juce::File& preset)
{
    if (!folder.createDirectory())
        return fail("cannot create " + folder.getFullPathName());
    Editor e;
    int written = 0;
    const auto shoot = [&](const juce::Image& image, const char* name)
    {
        if (!writePng(image, folder.getChildFile(name)))
            return false;
        std::cout << folder.getChildFile(name).getFullPathName() << '\n';
        ++written;
        return true;
    };

    // Offline, preparing a preset for a chosen model.
    e.setup().getOfflineModelList().setSelectedId(e.speaker.model + 1, juce::sendNotificationSync);
    e.setup().loadPresetFile(preset);
    e.settle();
    if (!shoot(e.windowImage(), "setup-offline.png"))
        return fail("cannot write into " + folder.getFullPathName());

    // The speaker is plugged in: the editor asks before it takes over.
    e.sim->setPresent(true);
    if (!pumpUntil([] { return findAlert() != nullptr; }, 5000))
        return fail("the connect question did not come");
    // A key held down on the display (left by another program) may answer
    // the question while it settles.
    juce::Component::SafePointer<juce::AlertWindow> question(findAlert());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    if (question == nullptr)
        return fail("the connect question was answered before it could be taken");
    shoot(question->createComponentSnapshot(question->getLocalBounds()), "connect-question.png");
    if (auto* connect = findButton(*question, "Connect"))
        connect->triggerClick();
    if (!pumpUntil([&] { return findAlert() == nullptr && !e.setup().isOffline(); }, 5000))
        return fail("the editor did not go online");
    e.settle();

    // The prepared preset goes to the speaker as a whole.
    e.setup().loadPresetFile(preset);
    e.settle();
    e.show(0);
    shoot(e.windowImage(), "setup-online.png");
    e.show(1);
    shoot(e.windowImage(), "configuration.png");
    e.show(2, 0);
    shoot(e.windowImage(), "equaliser-eq.png");
    e.show(2, 1);
    shoot(e.windowImage(), "equaliser-xover.png");
    e.show(2, 2);
    shoot(e.windowImage(), "equaliser-hwl.png");
    return written == 7 ? 0 : fail("some screenshots could not be written");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: korvane-make-screenshots <folder> <preset.vpr>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const int result = run(cwd.getChildFile(argv[1]), cwd.getChildFile(argv[2]));
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
