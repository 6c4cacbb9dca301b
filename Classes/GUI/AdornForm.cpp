/*
 * Sets up the shared chooser for adornments: a pick goes to setAdornIndex, then the image is
 * announced before the buttons are brought back.
 */
#include "GUI/AdornForm.h"

#include "Entity/Player.h"
#include "GUI/NotifyName.h"

AdornForm::AdornForm()
    : ChoiceForm(WINDOW_ID_ADORN, {"UI_Adorn.json",
                                   "Image_adornbg",
                                   &Player::setAdornIndex,
                                   {NotifyName::SetAdornImg, NotifyName::setDrawFormBtnVisible},
                                   true,
                                   NotifyName::setDrawFormBtnVisible}) {
    setName("AdornForm");
}
