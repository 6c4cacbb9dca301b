#include "jni/HostResponder.h"

namespace eng {
namespace {

HostResponder* g_responder = nullptr;

}  // namespace

void HostResponder::install(HostResponder* responder) {
    g_responder = responder;
}

HostResponder* HostResponder::installed() {
    return g_responder;
}

}  // namespace eng
