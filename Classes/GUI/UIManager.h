#pragma once

#include "Common/Singleton.h"
#include "GUI/Form.h"
#include "core/Ref.h"

// The registry of live forms, one slot per identity.
class UIManager : public kel::Singleton<UIManager, eng::Ref> {
public:
    // Stores the form in its slot and returns it; WINDOW_ID_NONE is ignored and gives none.
    Form* createForm(WINDOW_ID id, Form* form);
    // The live form with that identity, or none.
    Form* findForm(WINDOW_ID id) const;
    void releaseForm(WINDOW_ID id);

private:
    static bool isValid(WINDOW_ID id) { return id >= 0 && id < WINDOW_ID_COUNT; }

    Form* forms[WINDOW_ID_COUNT] = {};  // non-owning: each form is owned by its parent node
};
