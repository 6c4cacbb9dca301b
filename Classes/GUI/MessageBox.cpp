#include "GUI/MessageBox.h"

#include "Common/ConfigDataCenter.h"
#include "Common/KelString.h"
#include "GUI/UIFactory.h"

void AlertHandler::call(MBCLICK_TYPE click) const {
    if (plainHandler != nullptr) {
        plainHandler(click, userData);
    } else if (handler) {
        handler(click, userData);
    }
}

std::string getMessageStringID(const std::string& id) {
    const rapidjson::Value& root = ConfigDataCenter::getInstance()->messageBox();
    if (!root.IsObject()) {
        return std::string();
    }
    auto member = root.FindMember(id.c_str());
    if (member == root.MemberEnd() || !member->value.IsString()) {
        return std::string();
    }
    return member->value.GetString();
}

std::string getMessageString(const std::string& text, PlaceholderMap& placeholders) {
    std::string result = text;
    // With keys "A" and "B" whose texts are "B" and "C", the text "A" becomes "B" and then "C": a
    // later key also acts on text put in by an earlier one.
    for (const auto& [key, style] : placeholders) {
        kel::KelString::replace(result, key, style.text);
    }
    return result;
}

std::string getMessageStringID(const std::string& id, PlaceholderMap& placeholders) {
    return getMessageString(getMessageStringID(id), placeholders);
}

namespace {

// Static, so the reference that MessageBoxArg keeps to it stays valid.
const AlertHandler& noHandler() {
    static const AlertHandler none;
    return none;
}

void show(const std::string& text, const AlertHandler& handler, const PlaceholderMap& placeholders,
          MT_TYPE type) {
    // The argument refers to the caller's handler and dies with this call, so whatever outlives
    // the call needs its own copy of the handler.
    MessageBoxArg arg{text, handler, type, placeholders};
    UIFactory::getInstance()->showMessgeBox(arg);
}

}  // namespace

void showMessageBox(const std::string& text) {
    show(text, noHandler(), {}, MT_YES);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type) {
    show(text, handler, {}, type);
}

void showMessageBox(const std::string& text, const PlaceholderMap& placeholders) {
    show(text, noHandler(), placeholders, MT_YES);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, const PlaceholderMap& placeholders,
                    MT_TYPE type) {
    show(text, handler, placeholders, type);
}

void showMessageBoxID(const std::string& id) {
    show(getMessageStringID(id), noHandler(), {}, MT_YES);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type) {
    show(getMessageStringID(id), handler, {}, type);
}

void showMessageBoxID(const std::string& id, PlaceholderMap& placeholders) {
    show(getMessageStringID(id, placeholders), noHandler(), placeholders, MT_YES);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, PlaceholderMap& placeholders,
                      MT_TYPE type) {
    show(getMessageStringID(id, placeholders), handler, placeholders, type);
}
