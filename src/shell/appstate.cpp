#include "shell/appstate.h"

#include "platform/platform.h"

QString AppState::baseName() const
{
    return platform.executableBaseName();
}
