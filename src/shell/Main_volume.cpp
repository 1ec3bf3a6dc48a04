// Main window: volume.
#include "shell/Main.h"

void Main::wireVolumeEvents()
{
}
