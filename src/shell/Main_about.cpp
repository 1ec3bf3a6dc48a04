// Main window: about.
#include "shell/Main.h"

void Main::wireAboutEvents()
{
}
