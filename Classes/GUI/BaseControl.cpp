#include "GUI/BaseControl.h"

bool BaseControl::init() {
    return Widget::init();
}

void BaseControl::onEnter() {
    Widget::onEnter();
}

void BaseControl::onExit() {
    Widget::onExit();
}
