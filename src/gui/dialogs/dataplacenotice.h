#pragma once

#include "settings/userdata.h"

// Says in the program's own box that the user's data folder could not be made and
// that the program works read-only from the installed data; shows nothing when the
// folder is in use.
void showDataPlaceNotice(const lingbo::DataPlaceChoice &choice);
