/*
 * Gives Qt an ordered fallback list for each of three font names; a list matters only when the
 * named family is missing.
 */
#include "shell/fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("Federation"), {QStringLiteral("Jura"), QStringLiteral("Ferrite Core DX")});
    QFont::insertSubstitutions(QStringLiteral("Fixedsys"), {QStringLiteral("Px IBM VGA8"), QStringLiteral("Terminus")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
}
