/*
 * Creates text payloads already handed to the autorelease pool, so keeping one takes a retain().
 */
#include "core/RefString.h"

namespace eng {

RefString* RefString::create(const std::string& value) {
    auto* object = new RefString(value);
    object->autorelease();
    return object;
}

}  // namespace eng
