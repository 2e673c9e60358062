#pragma once

class Widget;

// Ctrl+C in the terminal that started the program closes it as the tray's
// Quit does, so the files and the keyboard are left as after any close; the
// closing animation gets a few seconds, then the event loop is ended anyway.
void closeOnInterrupt(Widget &widget);
