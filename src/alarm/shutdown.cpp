/*
 * Makes the power-off request, discards its result, and turns a thrown rt::Error into a message
 * box.
 */
#include "alarm/shutdown.h"

#include "forms/dialogs.h"
#include "platform/services.h"
#include "runtime/error.h"

void ShutDownWindows()
{
    try {
        (void)platform::shutDown().request();
    } catch (const rt::Error &e) {
        forms::MsgBox(rt::failureText(QStringLiteral("Error shutting down computer - "), e));
    }
}
