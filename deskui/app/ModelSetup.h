// Hands the models to the rest of the program: registers every model's
// factory with the application model and installs the lookups others make
// through them (server texts, programmable keys).
#pragma once

void InstallDeskModels();
