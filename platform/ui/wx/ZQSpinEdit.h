// An edit of a number with an up-down button beside it, as the add dialogs
// have them.
#pragma once

class wxSpinButton;
class wxTextCtrl;

// The button's steps show in the edit, and a number typed into the edit
// within the button's range is where the next step starts: the user who
// types 5 and clicks up gets 6.
void ZQBindSpinToEdit(wxSpinButton& spin, wxTextCtrl& edit);
