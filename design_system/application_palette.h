#pragma once
// The application palette drawn from the colour tokens, so that what Qt draws by itself (the menu bar, menus,
// file dialogs, message boxes, scroll bars, text fields) matches the window in the current appearance.

#include "design_system/appearance.h"

#include <QPalette>

namespace tavolin::design {

// Every role of every colour group from the tokens of `appearance`; disabled text is `inkMuted`.
QPalette tokenPalette(Appearance appearance);

// Sets the application palette to the token palette of the current appearance now, and again as soon as the
// event loop runs after the AppearanceMonitor reports a change, for the rest of the application's life. Call once the application
// object exists and before any window shows.
void followAppearanceWithPalette();

}  // namespace tavolin::design
