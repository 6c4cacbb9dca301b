/*
 * Sets up the shared chooser for brush colours: a pick goes to setBrushIndex and posts
 * SetBrushColor, while closing posts nothing.
 */
#include "GUI/BrushForm.h"

#include "Entity/Player.h"
#include "GUI/NotifyName.h"

BrushForm::BrushForm()
    : ChoiceForm(WINDOW_ID_BRUSH, {"UI_Brush.json",
                                   "Image_pencilbg",
                                   &Player::setBrushIndex,
                                   {NotifyName::SetBrushColor},
                                   true,
                                   nullptr}) {
    setName("BrushForm");
}
