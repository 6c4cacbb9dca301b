#pragma once

#include <functional>
#include <map>
#include <string>

// Message-box kind: 0 a box with a yes button only, any other value a yes/no box.
enum MT_TYPE : int {
    MT_YES = 0,
    MT_YESNO = 1,
};

// The button that closed a box.
enum MBCLICK_TYPE : int {
    MBCLICK_YES = 0,
    MBCLICK_NO = 1,
};

namespace eng {
class Ref;
}

// What a box calls when a button is pressed: the plain handler when set, else the member handler,
// else nothing. The target is the object the member handler answers to (a form, a control); the
// box keeps it alive until the box is gone, so an answer never reaches a freed object.
struct AlertHandler {
    using MemberHandler = std::function<void(MBCLICK_TYPE, void*)>;
    using PlainHandler = void (*)(MBCLICK_TYPE, void*);

    eng::Ref* target = nullptr;
    MemberHandler handler;
    PlainHandler plainHandler = nullptr;
    void* userData = nullptr;

    // A handler that calls `member` on `object`, with `object` as the target kept alive.
    template <typename T>
    static AlertHandler member(T* object, void (T::*member)(MBCLICK_TYPE, void*), void* userData = nullptr) {
        AlertHandler bound;
        bound.target = object;
        bound.handler = [object, member](MBCLICK_TYPE click, void* data) { (object->*member)(click, data); };
        bound.userData = userData;
        return bound;
    }

    void call(MBCLICK_TYPE click) const;
};

// The replacement text of a placeholder.
struct FontStyle {
    std::string text;
};

using PlaceholderMap = std::map<std::string, FontStyle>;

// What UIFactory::showMessgeBox is given.
struct MessageBoxArg {
    std::string text;
    const AlertHandler& handler;
    MT_TYPE type;
    PlaceholderMap placeholders;
};

// The text of `id` in "Config/messageBox.json"; the empty text for an unknown id.
std::string getMessageStringID(const std::string& id);
// Each placeholder replaced by its text, keys in ascending order, each on the previous result.
std::string getMessageString(const std::string& text, PlaceholderMap& placeholders);
std::string getMessageStringID(const std::string& id, PlaceholderMap& placeholders);

// Boxes with a text as it stands (the placeholder map travels with the box but is not applied).
void showMessageBox(const std::string& text);
void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type);
void showMessageBox(const std::string& text, const PlaceholderMap& placeholders);
void showMessageBox(const std::string& text, const AlertHandler& handler, const PlaceholderMap& placeholders,
                    MT_TYPE type);
// Boxes with a text looked up by id.
void showMessageBoxID(const std::string& id);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type);
void showMessageBoxID(const std::string& id, PlaceholderMap& placeholders);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, PlaceholderMap& placeholders,
                      MT_TYPE type);
