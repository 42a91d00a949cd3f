#pragma once
// Edit boxes keep a visible frame in every theme: a system edit box draws its border in a colour
// of the theme that stands out from the window, where the style in use would draw it in a shade
// of the window's own colour that vanishes on a dark or black face.
class QLineEdit;

void KeepFrameVisible(QLineEdit* box);
