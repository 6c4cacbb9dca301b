/*
 * Sets up the shared chooser for band-aids: a pick goes to setBandAidIndex and posts
 * SetBandAidImg, while the close button posts ItemMoveUP.
 */
#include "GUI/BandAidForm.h"

#include "Entity/Player.h"
#include "GUI/NotifyName.h"

BandAidForm::BandAidForm()
    : ChoiceForm(WINDOW_ID_BANDAID, {"UI_BandAid.json",
                                     "Image_bandaidbg",
                                     &Player::setBandAidIndex,
                                     {NotifyName::SetBandAidImg},
                                     false,
                                     NotifyName::ItemMoveUP}) {
    setName("BandAidForm");
}
