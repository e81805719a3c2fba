#pragma once

class Feuille1;
class QLabel;
class QWidget;

// Layout helpers shared by every note window.

// Places the text area between the toolbar (when shown) and the status bar,
// across the window's whole inner width. A window too low for its bars (or
// minimized) leaves the text area where it was.
void layoutTextArea(Feuille1 &window, QWidget *text, QWidget *toolbar, QWidget *statusBar);

// Makes the status label cover the whole inner area of the status bar.
void layoutStatusLabel(QWidget *statusBar, QLabel *label);
