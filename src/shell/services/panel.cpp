/*
 * Gives the tool panels a common frame and the forms a common way to dress labels. The constructor
 * sets only look and position; joining the main window is a separate step that a derived panel
 * calls. labelButton goes through label, so both get the same font handling.
 */
#include "shell/services/panel.h"

#include "forms/units.h"
#include "shell/Main.h"

PanelForm::PanelForm(const QString &name, const QString &caption) : forms::Form(name)
{
    setCaption(caption);
    setBorderStyle(forms::vbBSNone);
    setShowInTaskbar(false);
    setBackColor(forms::colors::Black);
    setStartUpPosition(forms::vbStartUpManual);
    // In twips, 15 to a pixel at 96 dpi: 308 by 291 pixels at 187, 75.
    Move(2805, 1125, 4620, 4365);
}

void PanelForm::attachToMain()
{
    setParentForm(forms::get<Main>());
}

namespace design {

const char *const kDisplayFont = "Federation";
const char *const kFixedFont = "Fixedsys";

void label(forms::Label &l, const QString &caption, int left, int top, int width, int height, long fore,
           bool transparent, long back, forms::Alignment align, double size, bool bold)
{
    l.setCaption(caption);
    l.Move(left, top, width, height);
    l.setForeColor(fore);
    l.setBackColor(back);
    l.setTransparent(transparent);
    l.setAlignment(align);
    // Caption, box and font all have to be in place before the fit below.
    l.setFont(QString::fromLatin1(kDisplayFont), size, bold);
    // The stand-in for the display font draws some captions larger than the original did.
    l.fitFontToBox();
}

void labelButton(forms::Label &l, const QString &caption, int left, int top, int width, int height, double size,
                 bool bold, bool transparent, long back)
{
    label(l, caption, left, top, width, height, forms::colors::Orange, transparent, back, forms::vbCenter, size, bold);
}

} // namespace design
