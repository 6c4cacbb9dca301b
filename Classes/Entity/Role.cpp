#include "Entity/Role.h"

#include "Entity/RecordReader.h"
#include "core/Log.h"

bool Role::init(RecordReader& reader) {
    ID = reader.readInt("ID");
    Lock = reader.readFlag("Lock");
    CheckImg = reader.readText("CheckImg");
    unCheckImg = reader.readText("unCheckImg");
    Ani = reader.readIntList("Ani");
    clothesImg = reader.readText("clothesImg");
    underwearImg = reader.readText("underwearImg");
    ItemID = reader.readIntList("ItemID");
    ItemID_Neike = reader.readIntList("ItemID_Neike");
    ItemID_Heci = reader.readIntList("ItemID_Heci");
    clothesYinImg = reader.readText("clothesYinImg");
    underwearYinImg = reader.readText("underwearYinImg");
    completeImg = reader.readText("completeImg");
    // Asked last: a missing text or list member does not stop the reads above, it makes this
    // false.
    return reader.isComplete();
}

int Role::getAniID(int expression) const {
    if (expression < 0 || expression >= ERoleExpression_Count ||
        static_cast<size_t>(expression) >= Ani.size()) {
        eng::assertLine("Classes/Entity/Role", "getAniID", 39);
        return 0;
    }
    return Ani[expression];
}
