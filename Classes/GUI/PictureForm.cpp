/*
 * Configures ChoiceForm with the pattern layout, the Player setter for the picked index and the
 * channel SetPictureImg, adding only a name.
 */
#include "GUI/PictureForm.h"

#include "Entity/Player.h"
#include "GUI/NotifyName.h"

PictureForm::PictureForm()
    : ChoiceForm(WINDOW_ID_PICTURE, {"UI_Pattern.json",
                                     "Image_patternbg",
                                     &Player::setPictureIndex,
                                     {NotifyName::SetPictureImg},
                                     true,
                                     nullptr}) {
    setName("PictureForm");
}
