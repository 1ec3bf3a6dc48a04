#pragma once
// The program with its main window loaded, a chosen page and "On top?" ticked, so that the dialog
// bracket's closing steps show up as a topmost call of their own; and what the program-slot and
// the folder-slot panels share: a data file of one value per line, design texts, a hover family.
#include "forms/form.h"
#include "panels/frmFavs.h"
#include "panels/frmProgs.h"
#include "shell/Main.h"
#include "support/app_fixture.h"

#include <QDir>
#include <QString>
#include <QStringList>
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

// The program slots: ten lines, name and path of slot 1 first; the names are the slots shown.
struct ProgSlotsKind {
    using Panel = frmProgs;
    static constexpr const char *page = "2";
    static QString file() { return QStringLiteral("Programs.dat"); }
    static QString caption() { return QStringLiteral("Tavimor-PROGRAMS"); }
    static QString loadLeadIn() { return QStringLiteral("Error loading programs.dat data - "); }
    static QStringList design()
    {
        QStringList v;
        for (int n = 1; n <= 5; ++n) v << QStringLiteral("NAME%1").arg(n) << QStringLiteral("Prog%1").arg(n);
        return v;
    }
    // A full file's worth of values, in file order.
    static QStringList sample()
    {
        QStringList v;
        for (int n = 1; n <= 5; ++n) v << QStringLiteral("Tool %1").arg(n) << QStringLiteral("/opt/tool%1/run").arg(n);
        return v;
    }
    // The captions in file order.
    static QStringList captions(frmProgs &p)
    {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << p.NAME(n).Caption() << p.Prog(n).Caption();
        return out;
    }
    static forms::Label &slot(frmProgs &p, int n) { return p.NAME(n); }
    static std::vector<forms::Label *> hidden(frmProgs &p) { return {&p.Prog1, &p.Prog2, &p.Prog3, &p.Prog4, &p.Prog5}; }
};

// The folder slots: five lines, one folder each.
struct FolderSlotsKind {
    using Panel = frmFavs;
    static constexpr const char *page = "4";
    static QString file() { return QStringLiteral("Directory.dat"); }
    static QString caption() { return QStringLiteral("Tavimor-DIR"); }
    static QString loadLeadIn() { return QStringLiteral("Error loading directory.dat data - "); }
    static QStringList design()
    {
        QStringList v;
        for (int n = 1; n <= 5; ++n) v << QStringLiteral("DIR%1").arg(n);
        return v;
    }
    static QStringList sample() { return {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d"), QStringLiteral("/e")}; }
    static QStringList captions(frmFavs &p)
    {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << p.DIR(n).Caption();
        return out;
    }
    static forms::Label &slot(frmFavs &p, int n) { return p.DIR(n); }
    static std::vector<forms::Label *> hidden(frmFavs &p) { return {&p.tmpDir}; }
};

// One of the slot panels on its page.
template <class Kind> class SlotPanelFixture : public SlotsFixture {
protected:
    using Panel = typename Kind::Panel;
    // The panel, loaded now (its load reads the file; its messages are kept).
    Panel &loadPanel()
    {
        start(Kind::page);
        forget();
        return forms::get<Panel>();
    }
    // The panel, loaded, with nothing recorded yet.
    Panel &panel()
    {
        Panel &p = loadPanel();
        forget();
        return p;
    }
    static QStringList captions(Panel &p) { return Kind::captions(p); }
    QByteArray file() const { return readFile(Kind::file()); }
};
