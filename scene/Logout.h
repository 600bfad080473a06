#pragma once
// Ending a game session: the prompt that returns to character selection and
// the one that leaves the application, with what their confirm buttons do.
// The logout sends the request, throws away everything the client holds of
// the session (actors, ground items, the bag and worn items, the stalls, the
// items waiting for an answer, chat lines, scene texts, windows) and shows
// character selection. Main thread only.

class ChatUI;
class MainUIExpProgress;

// Asks "back to character selection?"; confirmed, AppLogoutCallback logs out.
void AppLogout();
// Asks "leave the game?"; confirmed, AppLogoutCallbackEnt ends the application.
void AppLogoutEnt();

// The logout prompt's answer: the sound for any button; 1 logs out.
void AppLogoutCallback(int button);
// The exit prompt's answer: 1 sends the logout request, closes the
// connection and ends the application.
void AppLogoutCallbackEnt(int button);
// Choice 1 starts the connection's reconnection (with the HUD's notice);
// any other choice leaves as a confirmed exit does.
void AppLogoutClient(int choice);

// Frees every item waiting in a pending slot for the server's answer that no
// list holds any more, each record once, and empties the slots (part of the
// logout).
void ReleasePendingItems();

// Empties every channel of a chat window, and the chat strip of a HUD bottom
// panel (part of the logout); null does nothing.
void ClearChatWindowLines(ChatUI* chat);
void ClearChatStrip(MainUIExpProgress* panel);
// Frees the known skills and refreshes the panel's skill buttons (part of
// the logout); a null panel is not refreshed.
void ClearSkills(MainUIExpProgress* panel);
