#pragma once
// A started program (main window loaded with an Alarm.dat, so its whole start-up runs) with the
// records of the doubles emptied, and helpers for the dialog bracket and the files of a folder.
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>
#include <QTest>
#include <functional>
#include <vector>

// Text files as they come from anywhere: every kind of line end, the characters that a text view
// likes to turn into others, and files that are not plain UTF-8. The panels keep each byte for byte.
struct TextFileCase {
    const char *name;
    QByteArray bytes;
};
inline const std::vector<TextFileCase> &textFileCases()
{
    static const std::vector<TextFileCase> cases = {
        {"LF lines", "line one\nline two\nline three\n"},
        {"CR lines", "one\rtwo\rthree\r"},
        {"CR LF lines", "one\r\ntwo\r\n"},
        {"mixed line ends", "crlf\r\nlf\ncr\rend\r\n\n"},
        {"no line end at the end", "first\nlast"},
        {"no-break space", "a\xC2\xA0" "b\n"},
        {"line separator", "a\xE2\x80\xA8" "b\r\n"},
        {"paragraph separator", "a\xE2\x80\xA9" "b"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\n"},
        {"Latin-1", "caf\xE9 cr\xE8me\n"},
    };
    return cases;
}

class PanelFixture : public AppFixture {
protected:
    Main &start()
    {
        writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        Main &m = loadMain();
        m.Show();
        forget();
        return m;
    }
    // Forgets what the doubles and the dialogs recorded so far.
    void forget()
    {
        platform.sound.played.clear();
        platform.window.topmostCalls.clear();
        platform.fileDialogs.calls.clear();
        dialogs.clear();
    }
    // The topmost values asked of the main window, in order.
    std::vector<bool> topmostCalls() const
    {
        std::vector<bool> out;
        for (const auto &c : platform.window.topmostCalls)
            if (c.window == QLatin1String("Main")) out.push_back(c.topmost);
        return out;
    }
    // Every file and folder under a folder, as paths relative to it, sorted.
    static QStringList tree(const QString &root)
    {
        QStringList out;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QStringList beeps() const { return platform.sound.playedNames(); }

    // One mouse move of a hover check and the label button that is yellow after it (none: every
    // button orange).
    struct HoverStep {
        const char *over;
        std::function<void()> move;
        forms::Label *lit;
    };
    // A move over the widget as the window system delivers it.
    static std::function<void()> mouseOver(QWidget *w, QPoint at = QPoint(5, 5))
    {
        return [w, at] { QTest::mouseMove(w, at); };
    }
    static void expectHover(const std::vector<forms::Label *> &buttons, const std::vector<HoverStep> &steps)
    {
        for (const HoverStep &s : steps) {
            SCOPED_TRACE(s.over);
            s.move();
            for (forms::Label *l : buttons)
                EXPECT_EQ(l->ForeColor(), l == s.lit ? forms::colors::Yellow : forms::colors::Orange) << l->Name().toStdString();
        }
    }
};
