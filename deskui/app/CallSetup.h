// Puts the call and digit handlers into the program: the controller's
// factories (set before the controller is built) and the line edit's
// hook-switch key.
#pragma once

void InstallCallHandlers();
