// The program slots: Programs.dat read and rewritten, left and right clicks, the dialog bracket and
// the hover colours.
#include "panels/frmProgs.h"
#include "runtime/textfile.h"
#include "slots/slots_fixture.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QStringList kDesign = {QStringLiteral("NAME1"), QStringLiteral("Prog1"), QStringLiteral("NAME2"), QStringLiteral("Prog2"),
                             QStringLiteral("NAME3"), QStringLiteral("Prog3"), QStringLiteral("NAME4"), QStringLiteral("Prog4"),
                             QStringLiteral("NAME5"), QStringLiteral("Prog5")};

class ProgSlots : public SlotsFixture {
protected:
    // The panel, loaded now (reading Programs.dat), on the active page "2".
    // The panel, loaded now (its load reads the file; its messages are kept).
    frmProgs &loadPanel()
    {
        start("2");
        forget();
        return get<frmProgs>();
    }
    // The panel, loaded, with nothing recorded yet.
    frmProgs &panel()
    {
        frmProgs &p = loadPanel();
        forget();
        return p;
    }
    // The ten captions in file order.
    static QStringList captions(frmProgs &p)
    {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << p.NAME(n).Caption() << p.Prog(n).Caption();
        return out;
    }
    static QStringList tenValues()
    {
        QStringList v;
        for (int n = 1; n <= 5; ++n) v << QStringLiteral("Tool %1").arg(n) << QStringLiteral("/opt/tool%1/run").arg(n);
        return v;
    }
    QByteArray file() const { return readFile(QStringLiteral("Programs.dat")); }
};

TEST_F(ProgSlots, AFirstRunReportsTheMissingFileAndKeepsTheDesignTexts)
{
    frmProgs &p = loadPanel();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].prompt, QStringLiteral("Error loading programs.dat data - 53 : File not found"));
    EXPECT_EQ(dialogs.boxes()[0].style, vbOKOnly);
    EXPECT_EQ(dialogs.boxes()[0].title, QStringLiteral("Tavimor"));
    EXPECT_EQ(captions(p), kDesign);
    EXPECT_FALSE(rt::file1().isOpen());
    EXPECT_EQ(p.Caption(), QStringLiteral("Tavimor-PROGRAMS"));
    EXPECT_FALSE(p.Prog1.Visible());
}

struct LoadCase {
    const char *name;
    QByteArray bytes;
    QStringList expected; // empty: the load fails with "62 : Input past end of file"
};

TEST_F(ProgSlots, LoadTakesTenLinesWholeOrChangesNothing)
{
    const QStringList ten = tenValues();
    QByteArray noFinalLineEnd = lines(ten);
    noFinalLineEnd.chop(2);
    QStringList odd = ten;
    odd[0] = QStringLiteral("Smith, John");
    odd[1] = QStringLiteral("\"/opt/quoted\" tool");
    odd[2] = QStringLiteral("  padded  ");
    odd[3] = QString();
    const LoadCase cases[] = {
        {"ten CR LF lines", lines(ten), ten},
        {"the last line without CR LF", noFinalLineEnd, ten},
        {"lines after the tenth", lines(ten) + "eleven\r\ntwelve\r\n", ten},
        {"LF line ends", lines(ten).replace("\r\n", "\n"), ten},
        {"commas, quotes, blanks and an empty line", lines(odd), odd},
        {"nine lines", lines(ten.mid(0, 9)), {}},
        {"an empty file", QByteArray(), {}},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("Programs.dat"), c.bytes);
        frmProgs &p = loadPanel();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error loading programs.dat data - 62 : Input past end of file")});
            EXPECT_EQ(captions(p), kDesign);
        } else {
            EXPECT_TRUE(dialogs.boxes().empty());
            EXPECT_EQ(captions(p), c.expected);
        }
        EXPECT_FALSE(rt::file1().isOpen());
        Registry::instance().unloadAll();
    }
}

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
    // The file on disk changes behind the panel's back: the rewrite takes the labels, not the file.
    writeFile(QStringLiteral("Programs.dat"), lines(kDesign));
    platform.fileDialogs.answer(QStringLiteral("/usr/local/bin/new tool"));
    dialogs.answerPrompt(QStringLiteral("New Tool"));
    p.NAME3_MouseUp(button(vbRightButton));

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
    platform.fileDialogs.answer(QStringLiteral("/bin/other"));
    p.NAME1_MouseUp(button(vbRightButton));
    ASSERT_EQ(platform.fileDialogs.calls.size(), 2u);
    EXPECT_EQ(platform.fileDialogs.calls[1].fileName, QString());
}

TEST_F(ProgSlots, AFirstRightClickWritesTheDesignTextsOfTheOtherSlots)
{
    frmProgs &p = panel();
    platform.fileDialogs.answer(QStringLiteral("/opt/a.exe"));
    dialogs.answerPrompt(QStringLiteral("A"));
    p.NAME1_MouseUp(button(vbRightButton));
    QStringList expected = kDesign;
    expected[0] = QStringLiteral("A");
    expected[1] = QStringLiteral("/opt/a.exe");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
}

TEST_F(ProgSlots, ACancelledNamePromptStillWritesTheSlotWithAnEmptyName)
{
    frmProgs &p = panel();
    platform.fileDialogs.answer(QStringLiteral("/opt/b"));
    p.NAME5_MouseUp(button(vbRightButton)); // no prompt answer queued: the prompt is cancelled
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
    for (int i = 0; i < 4; ++i) {
        platform.fileDialogs.answer(picks[i].second);
        dialogs.answerPrompt(picks[i].first);
        p.NAME(i + 1).MouseUp(button(vbRightButton));
    }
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
    platform.fileDialogs.answer(QStringLiteral("/opt/y"));
    dialogs.answerPrompt(QStringLiteral("Y"));
    p.NAME1_MouseUp(button(vbRightButton));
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
    platform.fileDialogs.answer(QStringLiteral("/opt/z"));
    dialogs.answerPrompt(QStringLiteral("Z"));
    p.NAME2_MouseUp(button(vbRightButton));
    EXPECT_TRUE(dialogs.boxes().empty());
    QStringList expected = kDesign;
    expected[2] = QStringLiteral("Z");
    expected[3] = QStringLiteral("/opt/z");
    EXPECT_EQ(file(), lines(expected));
    EXPECT_EQ(captions(p), expected);
}

// Mouse moves as the window system delivers them: a move over a slot must not also reach the
// panel's background, whose handler would put the colour back at once.
TEST_F(ProgSlots, HoverLightsOneSlotAndTheBackgroundResetsThemAll)
{
    frmProgs &p = panel();
    p.Show();
    for (int lit = 1; lit <= 5; ++lit) {
        SCOPED_TRACE(lit);
        QTest::mouseMove(p.NAME(lit).widget(), QPoint(10, 10));
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(p.NAME(n).ForeColor(), n == lit ? colors::Yellow : colors::Orange);
    }
    QTest::mouseMove(p.widget(), QPoint(2, 2));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(p.NAME(n).ForeColor(), colors::Orange);
}

} // namespace
