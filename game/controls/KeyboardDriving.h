#pragma once
// Former name of the desktop controls, kept so code written against it still builds.
// New code uses DesktopControls; scenes name "DesktopControls".

#include "game/controls/DesktopControls.h"

namespace game {
using KeyboardDriving = DesktopControls;
}
