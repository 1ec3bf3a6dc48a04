// Each window of the program keeps its kind under the window manager: what it lets the window
// manager do, and which close requests it takes. The platform's side (the hints as written, the way
// back to a modal window): window_manager_test.
#include "alarm/frmAlarm.h"
#include "panels/frmDirSelect.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/frmTitle.h"
#include "support/help_browser_double.h"
#include "support/window_actions.h"
#include "window_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace forms;
using windowtest::WindowTest;

namespace {

template <class T> Form &formOf() { return get<T>(); }

class Kinds : public WindowTest {
protected:
    doubles::HelpBrowsers browsers;
};

// None of the program's windows can be resized, minimised or maximised; only the help window and the
// main window take a close request, every other one refuses it and stays as it was.
TEST_F(Kinds, EveryWindowHasItsKindAndOnlyTheHelpAndMainWindowsTakeAClose)
{
    started();
    struct Row {
        const char *window;
        Form &(*load)();
        WindowActions expected;
        bool closes;
    } const rows[] = {
        {"splash", formOf<frmTitle>, windowActions(false, false, false, false, false), false},
        {"About box", formOf<frmAbout>, windowActions(true, false, false, false, false), false},
        {"folder chooser", formOf<frmDirSelect>, windowActions(true, false, false, false, false), false},
        {"alarm notification", formOf<frmAlarm>, windowActions(false, false, false, false, false), false},
        {"help window", formOf<frmHelp>, windowActions(true, false, false, false, true), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.window);
        Form &f = r.load();
        EXPECT_EQ(f.windowActions(), r.expected);
        f.Show();
        f.widget()->close();
        const std::vector<Form *> loaded = Registry::instance().loadedForms();
        const bool stillLoaded = std::find(loaded.begin(), loaded.end(), &f) != loaded.end();
        EXPECT_EQ(stillLoaded, !r.closes);
        if (stillLoaded) {
            EXPECT_TRUE(f.Visible());
            Registry::instance().unload(f);
        }
    }
    EXPECT_EQ(get<Main>().windowActions(), windowActions(false, false, false, false, true));
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Closed during its first second (Alt+F4 meant for another window), the splash stays and still
// hands over to the main window.
TEST_F(Kinds, TheSplashRefusesACloseAndStillHandsOver)
{
    writeDataFiles();
    frmTitle &splash = get<frmTitle>();
    splash.Show();
    splash.widget()->close();
    ASSERT_TRUE(isLoaded<frmTitle>());
    EXPECT_TRUE(splash.Visible());
    EXPECT_TRUE(splash.Timer1.Enabled());
    splash.Timer1_Timer();
    EXPECT_TRUE(isLoaded<Main>());
    EXPECT_TRUE(get<Main>().Visible());
    EXPECT_FALSE(isLoaded<frmTitle>());
}

} // namespace
