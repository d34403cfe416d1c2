// The toolkit's optional component, started by the application when its settings enable it.
// Starting it may fail; when the caller offers a cancel choice, the user may choose to quit
// rather than go on without it.
#pragma once

#include <functional>

// True when the component started. On failure `userQuit` says whether the user chose to quit.
bool InitOptionalComponent(bool showCancelChoice, bool& userQuit);

// Headless there is no component to start: the default starter succeeds. Tests put one in
// that fails; an empty function brings the default back.
using OptionalComponentStarter = std::function<bool(bool showCancelChoice, bool& userQuit)>;
void SetOptionalComponentStarter(OptionalComponentStarter starter);
