#pragma once

#include <string>

#include "core/Ref.h"

namespace eng {

// A reference-counted string, the payload type of notifications that carry text.
class RefString : public Ref {
public:
    // Autoreleased, like every create().
    static RefString* create(const std::string& value);

    const std::string& getString() const { return value_; }
    void setString(const std::string& value) { value_ = value; }

private:
    explicit RefString(std::string value) : value_(std::move(value)) {}

    std::string value_;
};

}  // namespace eng
