/*
 * Pairs a widget with a remembered position; a widget swapped in without recording returns to the
 * place already remembered.
 */
#include "GUI/RoleWidget.h"

#include "ui/Widget.h"

void RoleWidget::setWidget(eng::Widget* widget, bool recordPosition) {
    roleWidget = widget;
    if (recordPosition && widget != nullptr) {
        initialPos = widget->getPosition();
    }
}

void RoleWidget::GoInitialPos() {
    if (roleWidget != nullptr) {
        roleWidget->setPosition(initialPos);
    }
}
