#pragma once
// Every control of the forms, by family, and the program-wide calls. Setting a value from code runs
// its handler at once, inside the caller, but only when the value changes.
#include "forms/choices.h"
#include "forms/dirlists.h"
#include "forms/drawing.h"
#include "forms/labels.h"
#include "forms/lists.h"
#include "forms/program.h"
#include "forms/textbox.h"
#include "forms/timer.h"
