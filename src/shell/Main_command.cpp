// Main window: command.
#include "shell/Main.h"

void Main::wireCommandEvents()
{
}
