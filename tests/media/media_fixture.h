#pragma once
// A started program (with an Alarm.dat, so the start-up loads the media panel hidden), the media
// panel with its display timer held still (tests run its ticks by hand), the player double, and
// helpers for playlist files and the dialog bracket.
#include "media/frmMedia.h"
#include "runtime/texts.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QStringList>
#include <vector>

class MediaFixture : public AppFixture {
protected:
    MediaFixture()
    {
        writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        Main &m = loadMain();
        m.Show();
        media().Timer1.setEnabled(false);
        forget();
    }
    ~MediaFixture() override { rt::setRandomSource(nullptr); }

    frmMedia &media() { return forms::get<frmMedia>(); }
    doubles::MediaPlayer &player() { return *dynamic_cast<doubles::MediaPlayer *>(media().Media1.operator->()); }

    void forget()
    {
        platform.sound.played.clear();
        platform.window.topmostCalls.clear();
        platform.fileDialogs.calls.clear();
        dialogs.clear();
        player().sources.clear();
        player().startCalls = player().pauseCalls = player().stopCalls = 0;
    }

    // A playlist file: one entry a line, each ended by CR LF.
    QString writePlaylist(const QString &name, const QStringList &entries)
    {
        QByteArray bytes;
        for (const QString &e : entries) bytes += e.toUtf8() + "\r\n";
        writeFile(name, bytes);
        return path(name);
    }

    // "List" with the playlist file chosen in its dialog.
    void list(const QString &file)
    {
        platform.fileDialogs.answer(file);
        media().Label1_Click();
    }
    // "Load" with the media file chosen in its dialog.
    void load(const QString &file)
    {
        platform.fileDialogs.answer(file);
        media().medLoad_Click();
    }

    std::vector<bool> topmostCalls() const
    {
        std::vector<bool> out;
        for (const auto &c : platform.window.topmostCalls)
            if (c.window == QLatin1String("Main")) out.push_back(c.topmost);
        return out;
    }

    // A fixed next random fraction for the picks.
    static void randomFraction(double r)
    {
        fraction() = r;
        rt::setRandomSource([] { return fraction(); });
    }
    static double &fraction()
    {
        static double r = 0;
        return r;
    }
};
