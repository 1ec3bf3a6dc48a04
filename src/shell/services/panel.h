#pragma once
// What every tool panel shares: borderless, black, not in the taskbar, 4620 x 4365 twips at
// 2805, 1125 over the main window's panel area, and made a child of the main window when it loads.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/units.h"

class PanelForm : public forms::Form {
public:
    PanelForm(const QString &name, const QString &caption);

protected:
    // Makes the panel's window a child of the main window's.
    void attachToMain();
};

// Design helpers shared by the forms: place a control and give it its look in one call.
namespace design {
void label(forms::Label &l, const QString &caption, int left, int top, int width, int height, long fore,
           bool transparent, long back, forms::Alignment align, double size, bool bold);
// A label button: orange at rest, centred.
void labelButton(forms::Label &l, const QString &caption, int left, int top, int width, int height, double size,
                 bool bold, bool transparent = true, long back = 0);
extern const char *const kDisplayFont; // "Federation"
extern const char *const kFixedFont;   // "Fixedsys"
} // namespace design
