/*
 * Builds the state; settingsFile uses the member place, the parameter being moved from.
 */
#include "shell/appstate.h"

AppState::AppState(Platform &platform, ProgramPlace place)
    : platform(platform), place(std::move(place)), settingsFile(this->place.settingsPath())
{
}
