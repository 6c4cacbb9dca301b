#include "core/Size.h"

namespace eng {

const Size Size::ZERO{0.0f, 0.0f};

}  // namespace eng
