// Main window: window.
#include "shell/Main.h"

void Main::wireWindowEvents()
{
}
