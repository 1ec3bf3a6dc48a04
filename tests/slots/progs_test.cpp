// The program slots: left and right clicks, Programs.dat rewritten from the labels, the dialog
// bracket and the failures by error number. (Loading the file and the hover colours: slot_panels_test.)
#include "panels/frmProgs.h"
#include "runtime/textfile.h"
#include "slots/slots_fixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

using namespace forms;

namespace {

const QStringList kDesign = ProgSlotsKind::design();

class ProgSlots : public SlotPanelFixture<ProgSlotsKind> {
protected:
    static QStringList tenValues() { return ProgSlotsKind::sample(); }
    // A right click on slot n, the open dialog answered with `program` and the name prompt with
    // `name` (left unanswered, the prompt is cancelled).
    void rightClick(frmProgs &p, int n, const QString &program, std::optional<QString> name = std::nullopt)
    {
        platform.fileDialogs.answer(program);
        if (name) dialogs.answerPrompt(*name);
        p.NAME(n).MouseUp(button(vbRightButton));
    }
};

TEST_F(ProgSlots, LeftClickStartsTheSlotsPathAsTheProgramWithWindowStyleOne)
{
    QStringList values = tenValues();
    values[5] = QStringLiteral("/opt/my tools/run it, now");
    writeFile(QStringLiteral("Programs.dat"), lines(values));
    frmProgs &p = panel();
    platform.starter.allExist = true;
    p.NAME3_MouseUp(button(vbLeftButton));
    ASSERT_EQ(platform.starter.calls.size(), 1u);
    EXPECT_EQ(platform.starter.calls[0].path, QStringLiteral("/opt/my tools/run it, now"));
    EXPECT_TRUE(platform.starter.calls[0].arguments.isEmpty());
    EXPECT_EQ(platform.starter.calls[0].style, 1);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(topmost().empty()) << "a start that works runs no bracket";
}

TEST_F(ProgSlots, AMiddleClickDoesNothing)
{
    frmProgs &p = panel();
    p.NAME1_MouseUp(button(vbMiddleButton));
    EXPECT_TRUE(platform.starter.calls.empty());
    EXPECT_TRUE(platform.fileDialogs.calls.empty());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(topmost().empty());
}

// A failed start: the bracket's tail runs first (the panel shown again, "On top?" restored), then
// the message that the error number picks.
TEST_F(ProgSlots, AFailedStartRestoresTheWindowAndReportsByErrorNumber)
{
    QStringList values = kDesign;
    values[3] = QString(); // slot 2 has an empty path
    writeFile(QStringLiteral("Programs.dat"), lines(values));
    struct Case {
        int slot;
        QString prompt;
        int style;
        QString title;
    } cases[] = {
        {2, QStringLiteral("Please choose a valid program first!"), vbCritical, QStringLiteral("Error")},
        {1, QStringLiteral("Error opening program - 53 : File not found"), vbOKOnly, QStringLiteral("Tavimor")},
    };
    frmProgs &p = panel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        forget();
        p.Hide();
        size_t topmostAtBox = 99;
        dialogs.onBox = [&](const ScriptedDialogs::Box &) { topmostAtBox = topmost().size(); };
        if (c.slot == 1) p.NAME1_MouseUp(button(vbLeftButton));
        else p.NAME2_MouseUp(button(vbLeftButton));
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].prompt, c.prompt);
        EXPECT_EQ(dialogs.boxes()[0].style, c.style);
        EXPECT_EQ(dialogs.boxes()[0].title, c.title);
        EXPECT_EQ(topmost(), (std::vector{mainOnTop(true)}));
        EXPECT_EQ(topmostAtBox, 1u) << "the topmost state is restored before the message";
        EXPECT_TRUE(p.Visible()) << "the active panel is shown again";
        ASSERT_EQ(platform.starter.calls.size(), 1u);
        EXPECT_EQ(platform.starter.calls[0].path, values[2 * (c.slot - 1) + 1]);
    }
    dialogs.onBox = nullptr;
}

TEST_F(ProgSlots, RightClickRewritesAllTenLinesFromTheLabelsAndReloads)
{
    writeFile(QStringLiteral("Programs.dat"), lines(tenValues()));
    frmProgs &p = panel();
    // The file on disk changes behind the panel's back: the rewrite takes the labels, not the file,
    // and writes ten lines only.
    writeFile(QStringLiteral("Programs.dat"), lines(kDesign) + "eleven\r\ntwelve\r\n");
    rightClick(p, 3, QStringLiteral("/usr/local/bin/new tool"), QStringLiteral("New Tool"));

    ASSERT_EQ(platform.fileDialogs.calls.size(), 1u);
    const auto &call = platform.fileDialogs.calls[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.title, QStringLiteral("Choose a program"));
    EXPECT_EQ(call.filter, QStringLiteral("Executables *.exe|*.exe"));
    EXPECT_EQ(call.fileName, QString());
    ASSERT_EQ(dialogs.prompts().size(), 1u);
    EXPECT_EQ(dialogs.prompts()[0].prompt, QStringLiteral("Enter a friendly name for this program:"));
    EXPECT_EQ(dialogs.prompts()[0].title, QStringLiteral("Friendly name"));
    EXPECT_EQ(dialogs.prompts()[0].defaultText, QString());

    QStringList expected = tenValues();
    expected[4] = QStringLiteral("New Tool");
    expected[5] = QStringLiteral("/usr/local/bin/new tool");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(topmost(), (std::vector{mainOnTop(false), mainOnTop(true)}));
    EXPECT_FALSE(rt::file1().isOpen());

    // The next dialog starts with an empty file name again.
    rightClick(p, 1, QStringLiteral("/bin/other"));
    ASSERT_EQ(platform.fileDialogs.calls.size(), 2u);
    EXPECT_EQ(platform.fileDialogs.calls[1].fileName, QString());
}

TEST_F(ProgSlots, AFirstRightClickWritesTheDesignTextsOfTheOtherSlots)
{
    frmProgs &p = panel();
    rightClick(p, 1, QStringLiteral("/opt/a.exe"), QStringLiteral("A"));
    QStringList expected = kDesign;
    expected[0] = QStringLiteral("A");
    expected[1] = QStringLiteral("/opt/a.exe");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
}

TEST_F(ProgSlots, ACancelledNamePromptStillWritesTheSlotWithAnEmptyName)
{
    frmProgs &p = panel();
    rightClick(p, 5, QStringLiteral("/opt/b")); // no prompt answer queued: the prompt is cancelled
    ASSERT_EQ(dialogs.prompts().size(), 1u);
    EXPECT_EQ(p.NAME5.Caption(), QString());
    EXPECT_EQ(p.Prog5.Caption(), QStringLiteral("/opt/b"));
    EXPECT_TRUE(file().endsWith("\r\n\r\n/opt/b\r\n"));
}

TEST_F(ProgSlots, ACancelledOpenDialogIsSilentAndWritesNothing)
{
    writeFile(QStringLiteral("Programs.dat"), lines(tenValues()));
    frmProgs &p = panel();
    p.Hide();
    p.NAME2_MouseUp(button(vbRightButton)); // no answer queued: the dialog is cancelled
    EXPECT_EQ(platform.fileDialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.prompts().empty());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(file(), lines(tenValues()));
    EXPECT_EQ(topmost(), (std::vector{mainOnTop(false), mainOnTop(true)}));
    EXPECT_TRUE(p.Visible());
}

// Names and paths are written one per line and read back whole, so that what a comma, a quote or
// blanks would split or strip keeps its slot; the values survive a restart too.
TEST_F(ProgSlots, ValuesSurviveAWriteAndAReloadUnsplit)
{
    const std::pair<QString, QString> picks[] = {
        {QStringLiteral("Smith, John"), QStringLiteral("/opt/a,b/run")},
        {QStringLiteral("\"Quoted\" tool"), QStringLiteral("\"/opt/q\"")},
        {QStringLiteral("  padded  "), QStringLiteral(" /opt/lead and trail ")},
        {QString(), QStringLiteral("/opt/unnamed")},
    };
    frmProgs &p = panel();
    for (int i = 0; i < 4; ++i) rightClick(p, i + 1, picks[i].second, picks[i].first);
    EXPECT_TRUE(dialogs.boxes().empty());
    QStringList expected;
    for (const auto &[name, path] : picks) expected << name << path;
    expected << QStringLiteral("NAME5") << QStringLiteral("Prog5");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);

    Registry::instance().unloadAll();
    EXPECT_EQ(captions(loadPanel()), expected);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(ProgSlots, AFailedRewriteKeepsTheLabelsAndTheFileAndReportsIt)
{
    writeFile(QStringLiteral("Programs.dat"), lines(tenValues()));
    frmProgs &p = panel();
    // The data file cannot be replaced: a folder has taken its name.
    removeFile(QStringLiteral("Programs.dat"));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Programs.dat")));
    platform.fileDialogs.answer(QStringLiteral("/opt/x"));
    dialogs.answerPrompt(QStringLiteral("X"));
    size_t topmostAtBox = 99;
    dialogs.onBox = [&](const ScriptedDialogs::Box &) { topmostAtBox = topmost().size(); };
    p.NAME1_MouseUp(button(vbRightButton));
    dialogs.onBox = nullptr;
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error opening program - 75 : Path/File access error")});
    EXPECT_EQ(topmostAtBox, 2u);
    EXPECT_EQ(captions(p), tenValues());
    EXPECT_FALSE(rt::file1().isOpen());

    // The folder gone, the next right click writes the file again.
    ASSERT_TRUE(QDir(folder()).rmdir(QStringLiteral("Programs.dat")));
    dialogs.clear();
    rightClick(p, 1, QStringLiteral("/opt/y"), QStringLiteral("Y"));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(p.NAME1.Caption(), QStringLiteral("Y"));
    EXPECT_TRUE(file().startsWith("Y\r\n/opt/y\r\nTool 2\r\n"));
}

TEST_F(ProgSlots, AfterALoadFailureFileOneIsFreeForTheNextRightClick)
{
    writeFile(QStringLiteral("Programs.dat"), "only\r\nthree\r\nlines\r\n");
    frmProgs &p = loadPanel();
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    forget();
    rightClick(p, 2, QStringLiteral("/opt/z"), QStringLiteral("Z"));
    EXPECT_TRUE(dialogs.boxes().empty());
    QStringList expected = kDesign;
    expected[2] = QStringLiteral("Z");
    expected[3] = QStringLiteral("/opt/z");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
}

} // namespace
