#pragma once
// The interface fonts with fallbacks, for systems without the Japanese Windows faces.
#include <QFont>

// "ＭＳ ゴシック", monospaced Japanese, 12 pixels high.
QFont MsGothicFont();
// "ＭＳ Ｐゴシック", proportional Japanese, 12 pixels high.
QFont MsPGothicFont();
