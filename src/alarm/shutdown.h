#pragma once
// The alarm's shut-down action.

// Asks the system to power off. A request that cannot be made shows "Error shutting down
// computer - " with the error; a refusal shows nothing.
void ShutDownWindows();
