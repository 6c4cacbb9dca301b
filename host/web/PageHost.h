#pragma once

#include <string>

#include "jni/HostResponder.h"

// The page's host object (page/host.js, `Module.pomerleHost`) as the game's platform host: each
// request of the bridge goes to the object's method of the same name, its arguments as strings.
// A method the object lacks takes the bridge's fallback, as with a Java host that lacks it.
class PageHost : public eng::HostResponder {
public:
    bool answer(const eng::HostCall& call, std::string& result) override;
};
