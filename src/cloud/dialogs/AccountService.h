#pragma once
// The main window's account commands: sign-in through the sign-in dialog,
// the account centre, and the window's state after a sign-in.
#include "LoginDialog.h"

class AppFrame;

namespace AccountService {

// Wires the ribbon's Sign In and My Account commands (once, at start-up).
void install(AppFrame* window);
// The Sign In command: records the click and runs the sign-in.
void userSignIn(AppFrame* window);
// Runs the sign-in dialog; true when signed in. The type is passed on and
// not used: the web sign-in page offers every way of signing in.
bool loginAliCloud(AppFrame* window, LoginDialog::LoginType type);
// The sign-in dialog, run modally: accepted, the account name follows the
// user name and the manager reports kind 1 with result 0; cancelled while
// nobody was signed in, the record's saved text is emptied.
bool openSignInDialog(AppFrame* window, int type);
// A page asked for a sign-in: as loginAliCloud, the account button follows.
void signinCloudClicked(AppFrame* window);
// The account centre on a section (0 first page, 1 bind, 2 devices, 3 security),
// only while signed in.
void displayUserInfo(AppFrame* window, int switchPage);
// The account button follows the user record.
void accountSignedIn(AppFrame* window);
// The account button drawn again (when the window's account commands are there).
void restyleAccountButton(AppFrame* window);

} // namespace AccountService
