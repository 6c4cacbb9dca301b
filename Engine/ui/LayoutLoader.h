#pragma once

#include <string>
#include <vector>

#include "ui/LayoutReader.h"

namespace eng {

class Widget;

// Builds widget trees from layout files (docs/formats.md, "UI layouts"). Positions stay in the
// units of the file; screens scale the ones they need.
class LayoutLoader {
public:
    // The file through the search paths → its root widget (autoreleased), or nullptr when the file
    // is missing or unusable. Problems are logged once each with the file name and JSON path and
    // appended to issues.
    static Widget* load(const std::string& file, std::vector<LayoutIssue>* issues = nullptr);
    // The tree of an already parsed description; nullptr when it has no root.
    static Widget* build(const LayoutDesc& desc, const std::string& fileName,
                         std::vector<LayoutIssue>* issues = nullptr);
};

}  // namespace eng
