/*
 * Defines the virtual destructor through which a backend is destroyed by base pointer.
 */
#include "core/RenderBackend.h"

namespace eng {

RenderBackend::~RenderBackend() = default;

}  // namespace eng
