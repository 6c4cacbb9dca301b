#include "core/BuildSteps.h"

#include <utility>

namespace eng {

void BuildSteps::add(std::function<void()> step) {
    if (step) {
        steps_.push_back(std::move(step));
    }
}

bool BuildSteps::runNext() {
    if (steps_.empty()) {
        return false;
    }
    // Taken out first: a step may add the next one.
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    if (steps_.empty()) {
        std::vector<std::function<void()>> done;
        std::swap(done, whenDone_);
        for (const std::function<void()>& call : done) {
            call();
        }
    }
    return true;
}

void BuildSteps::whenDone(std::function<void()> done) {
    if (!done) {
        return;
    }
    if (steps_.empty()) {
        done();
    } else {
        whenDone_.push_back(std::move(done));
    }
}

}  // namespace eng
