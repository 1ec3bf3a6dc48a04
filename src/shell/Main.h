#pragma once
// The main window: a shaped, borderless skin with the page labels, the panel area, the command
// page, the clock and date, the volume row and the bottom-row labels.
#include "forms/controls.h"
#include "forms/form.h"

class Main : public forms::Form {
public:
    Main();

    // Title strip.
    forms::PictureBox Picture1;
    forms::Label MainCaption;

    // Decorations behind the clock bar and the command strip.
    forms::Shape Shape4, Shape1, Shape5, Shape2, Shape3;

    // Page labels and "Hide".
    forms::Label mnuNotes, mnuMemo, mnuProgs, mnuFavs, mnuMedia, mnuPLAY, Alarmbut, lExit;

    // Clock, date, version, start line, memo count, credit line, "On top?".
    forms::Label Datelbl, Timelbl, ver1;
    forms::CheckBox ontop;
    forms::Label Label2;
    forms::Label Label1;
    forms::Label WhichButton;

    // Command page.
    forms::Label maintxt, MemoMess;
    forms::LineControl Line1, Line2;
    forms::Label comREG, comDOS, comIP, comVolume, comControl, comExplore, comDosEdit, comCALC, comCD;
    forms::Label Label5;
    forms::Shape Shape9;
    forms::TextBox netSearch;
    forms::OptionButton searchtype0, searchtype1;
    forms::Label Gosearch;
    forms::Label Escaped;

    // The command strip and the panel area.
    forms::PictureBox Picture2;
    forms::Label comCom;
    forms::PictureBox Blank;

    // Bottom row.
    forms::Shape Shape6, Shape8, Shape7;
    forms::Label aboutshow, Label3;
    forms::CheckBox snd;
    forms::HScrollBar VolumeCtrl;
    forms::Label Vol;
    forms::Label Min;

    forms::Timer AlarmTimer;

    // The option array `searchtype` by index.
    forms::OptionButton &searchtype(int index) { return index == 0 ? searchtype0 : searchtype1; }

    void Form_Load() override;
    void Form_QueryUnload(int &cancel, int unloadMode) override;
    void Form_Unload(int &cancel) override;
    void Form_Terminate() override;

    // Pages.
    void mnuNotes_Click();
    void mnuProgs_Click();
    void mnuMemo_Click();
    void mnuFavs_Click();
    void mnuMedia_Click();
    void Alarmbut_Click();
    void mnuPLAY_Click();
    void comCom_Click();
    void Picture2_Click();

    void ResetMenuColours();
    void ontop_Click();
    void AlarmTimer_Timer();

    // Labels that are no buttons, and the window's own surface: a click only shows the active
    // panel again.
    void Label2_Click();
    void Datelbl_Click();
    void Timelbl_Click();
    void ver1_Click();
    void Label1_Click();
    void Form_Click();

    // Window shape (run once while loading) and the notification-area icon.
    void ShapeWindow();
    void SetTrayIcon();
    void RemoveTrayIcon();
    // The icon's mouse messages arrive here as mouse moves of the window's surface.
    void TrayCallback(int message);
    void Form_MouseMove(const forms::MouseArgs &a);

    // Volume label formulas.
    static long VolumeColour(int barValue);
    static QString VolumeCaption(int barValue);

    // Index of the chosen search option.
    qint16 CurrentSearchType = 0;
    // True while a mouse move of the window is being handled.
    bool TrayClickBusy = false;

    // Window drag and snap (Main_window.cpp).
    void DragWindow(forms::Form &form);
    void MainCaption_MouseDown(const forms::MouseArgs &a);
    void Picture1_MouseDown(const forms::MouseArgs &a);
    // "Hide" and "X" (Main_window.cpp).
    void lExit_Click();
    void Min_Click();
    void lExit_MouseMove(const forms::MouseArgs &a);
    void Min_MouseMove(const forms::MouseArgs &a);

    // Command page: launchers and web search (Main_command.cpp).
    void comREG_Click();
    void comDOS_Click();
    void comIP_Click();
    void comVolume_Click();
    void comControl_Click();
    void comExplore_Click();
    void comDosEdit_Click();
    void comCALC_Click();
    void comCD_Click();
    void netSearch_Change();
    void searchtype_Click(int index);
    void GoSearch_Click();

    // About box and help (Main_about.cpp).
    void aboutshow_Click();
    void Label3_Click();
    void aboutshow_MouseMove(const forms::MouseArgs &a);
    void Label3_MouseMove(const forms::MouseArgs &a);

    // Volume and mute (Main_volume.cpp).
    void VolumeCtrl_Change();
    void VolumeCtrl_Scroll();
    void snd_Click();

private:
    // Each concern connects its own controls' events; the constructor runs them all.
    void wireWindowEvents();
    void wireCommandEvents();
    void wireAboutEvents();
    void wireVolumeEvents();
    void openPage(const QString &title, const QString &code, forms::Form &(*shown)(),
                  const std::vector<forms::Form &(*)()> &hidden);
    void light(forms::Label &l);
    bool trayMessage_ = false;
    // The second and the day that the clock labels show (their texts are made again only when
    // one of them changes).
    qint64 shownSecond_ = -1;
    void wireEvents();
};
