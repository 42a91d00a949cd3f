#pragma once
// An up-down spinner bound to an edit box.
#include <QWidget>
