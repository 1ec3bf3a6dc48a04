#pragma once
// A started program with the playlist page open, a folder of media files to browse, and helpers
// for the playlist, the dialogs and the track menu.
#include "forms/popupmenu.h"
#include "media/frmPlaylist.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QStringList>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class PlaylistFixture : public AppFixture {
protected:
    void SetUp() override
    {
        writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        Main &m = loadMain();
        m.Show();
        m.mnuPLAY_Click();
        forget();
    }
    void TearDown() override { forms::setPopupPresenter({}); }

    frmPlaylist &editor() { return forms::get<frmPlaylist>(); }

    // Forgets what the doubles and the dialogs recorded so far.
    void forget()
    {
        platform.sound.played.clear();
        platform.window.topmostCalls.clear();
        platform.fileDialogs.calls.clear();
        dialogs.clear();
    }
    QStringList beeps() const { return platform.sound.playedNames(); }
    // The topmost values asked of the main window, in order.
    std::vector<bool> topmostCalls() const
    {
        std::vector<bool> out;
        for (const auto &c : platform.window.topmostCalls)
            if (c.window == QLatin1String("Main")) out.push_back(c.topmost);
        return out;
    }

    // The entries of a list, in order.
    static QStringList entries(const forms::ListBox &list)
    {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
        return out;
    }
    void setPlaylist(const QStringList &items, int selected = -1)
    {
        editor().plyLIST.Clear();
        for (const QString &s : items) editor().plyLIST.AddItem(s);
        editor().plyLIST.setListIndex(selected);
    }

    // Makes an empty file in a folder under the program folder, creating the folder.
    QString makeFile(const QString &folder, const QString &name)
    {
        QDir().mkpath(path(folder));
        writeFile(folder + QLatin1Char('/') + name, QByteArray());
        return path(folder + QLatin1Char('/') + name);
    }
    // Opens a folder in the editor's folder list (the file list follows it).
    void browse(const QString &folder) { editor().Dir1.setPath(path(folder)); }

    // Loads and saves through the editor's dialogs, answered with a path of the program folder.
    void load(const QString &relative)
    {
        platform.fileDialogs.answer(path(relative));
        editor().mnuLOAD_Click();
    }
    void save(const QString &relative)
    {
        platform.fileDialogs.answer(path(relative));
        editor().mnuSave_Click();
    }
};
