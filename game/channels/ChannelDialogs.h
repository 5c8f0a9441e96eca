#pragma once
// The channel libraries' own dialogs (exit questions, logins) as the game's two-button panel
// on a desktop window. Headless runs leave them to whoever answers (tests).
//
// A dialog belongs to the library, not to a scene: when a scene load takes the panel away
// unanswered, the question comes back on the next scene's panel. Only the player's cancel (the
// panel closed through its button) answers "no".
namespace Crashline {

/// Shows channel dialogs as in-game panels from now on in this App (windowed runs only).
void UseInGameChannelDialogs();
/// The same in any run (a headless test that plays the player's part on the panels).
void InstallInGameChannelDialogs();

}  // namespace Crashline
