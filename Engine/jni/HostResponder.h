#pragma once

#include <string>

#include "jni/HostCallLog.h"

namespace eng {

// A platform host that is not a Java VM (the browser page's host object). It answers the requests
// the game makes of the host activity class under the same method names, with the arguments as
// text, so that the game's bridge works the same with either host.
class HostResponder {
public:
    virtual ~HostResponder() = default;

    // False when the host has no such method: the request then takes its fallback. A boolean
    // request's answer is "true" or "false", a text request's the text; a void request's is unused.
    virtual bool answer(const HostCall& call, std::string& result) = 0;

    // The responder every request goes to, in place of the VM; nullptr (the default) for none.
    // Not owned: the host keeps it alive while it is installed.
    static void install(HostResponder* responder);
    static HostResponder* installed();
};

}  // namespace eng
