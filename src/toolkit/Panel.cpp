/*
 * A QFrame that calls UseProgramRoles on construction and adds nothing else.
 */
#include "Panel.h"

#include "Roles.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    UseProgramRoles();
}
