#pragma once
// The channel libraries' own dialogs (exit questions, logins) as the game's two-button panel
// on a desktop window. Headless runs leave them to whoever answers (tests).
namespace Crashline {

/// Shows channel dialogs as in-game panels from now on in this App (windowed runs only).
void UseInGameChannelDialogs();

}  // namespace Crashline
