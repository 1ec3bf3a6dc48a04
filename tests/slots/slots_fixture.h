#pragma once
// The program with its main window loaded, a chosen page and "On top?" ticked, so that the dialog
// bracket's closing steps show up as a topmost call of their own.
#include "forms/form.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QString>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class SlotsFixture : public AppFixture {
protected:
    SlotsFixture() : oldCurrent_(QDir::currentPath()) {}
    ~SlotsFixture() override { QDir::setCurrent(oldCurrent_); }

    // Loads the main window, ticks "On top?" and makes `page` the active page.
    Main &start(const char *page)
    {
        if (!exists(QStringLiteral("Alarm.dat"))) writeFile(QStringLiteral("Alarm.dat"), "12\r\n00\r\nAM\r\n0\r\n0\r\n0\r\n");
        Main &m = loadMain();
        m.Show();
        m.ontop.setValue(1);
        m.WhichButton.setCaption(QString::fromLatin1(page));
        return m;
    }
    void forget()
    {
        dialogs.clear();
        platform.window.topmostCalls.clear();
        platform.starter.calls.clear();
        platform.fileDialogs.calls.clear();
    }
    // The topmost calls as (window, on) pairs.
    std::vector<std::pair<QString, bool>> topmost() const
    {
        std::vector<std::pair<QString, bool>> out;
        for (const auto &c : platform.window.topmostCalls) out.emplace_back(c.window, c.topmost);
        return out;
    }
    static std::pair<QString, bool> mainOnTop(bool on) { return {QStringLiteral("Main"), on}; }
    static forms::MouseArgs button(int b) { return forms::MouseArgs{b, 0, 0.0f, 0.0f}; }

    // CR LF lines.
    static QByteArray lines(const QStringList &values)
    {
        QByteArray out;
        for (const QString &v : values) out += v.toUtf8() + "\r\n";
        return out;
    }

private:
    QString oldCurrent_;
};
