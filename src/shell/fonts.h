#pragma once

// Maps the font names the forms use onto the stand-in families installed with the program.
void InstallFontSubstitutes();
