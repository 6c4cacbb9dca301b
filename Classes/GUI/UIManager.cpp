#include "GUI/UIManager.h"

Form* UIManager::createForm(WINDOW_ID id, Form* form) {
    if (!isValid(id)) {
        return nullptr;
    }
    forms[id] = form;
    return form;
}

Form* UIManager::findForm(WINDOW_ID id) const {
    return isValid(id) ? forms[id] : nullptr;
}

void UIManager::releaseForm(WINDOW_ID id) {
    if (isValid(id)) {
        forms[id] = nullptr;
    }
}
