#pragma once

#include <vector>

// Reads a rectangle of the X screen as RGB bytes; false when no screen answers.
bool ZQGrabScreen(int x, int y, int width, int height, std::vector<unsigned char>& rgb);

// Waits until the X server has handled every request the program's toolkit
// has sent (a cursor, a drawing, a window just shown). The tests read the
// screen on a connection of their own, and the server keeps the order of the
// requests of one connection, never of two.
void ZQSyncToolkitDisplay();
