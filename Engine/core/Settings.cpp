#include "core/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/FileUtils.h"
#include "core/JsonParse.h"
#include "core/Log.h"

namespace eng {
namespace {

const char* const kFileName = "settings.json";

// Not a static object on purpose: nothing runs at process exit, when the log and the
// libraries it would call may already be gone. The host destroys it in order.
Settings* instance = nullptr;

std::string backupPath(const std::string& path) {
    return path + ".bak";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Reads the whole file; false when it cannot be opened or read, or is no regular file.
bool readFile(const std::string& path, std::string& out) {
    return FileUtils::readRegularFile(path, out);
}

// Casting a double outside the int range is undefined behaviour, so the limits are tested first:
// 3e9 gives INT_MAX and NaN gives 0. Values in range are cut towards zero, 2.9 to 2 and -2.9 to
// -2.
int clampToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

Settings* Settings::getInstance() {
    if (instance == nullptr) {
        // The name is appended without a separator, so the writable path has to end with one.
        instance = new Settings(FileUtils::getInstance()->getWritablePath() + kFileName);
    }
    return instance;
}

void Settings::destroyInstance() {
    delete instance;
    instance = nullptr;
}

Settings::Settings(std::string filePath) : filePath_(std::move(filePath)) {
    load();
}

Settings::~Settings() {
    // Only changed values are written here. A damaged file whose values nobody changed stays as it
    // is, while an explicit flush() would rewrite it.
    if (dirty_) {
        flush();
    }
}

void Settings::load() {
    values_.clear();
    const std::string backup = backupPath(filePath_);
    if (loadFile(filePath_)) {
        return;
    }
    // Tells a damaged file from a missing one. Only a damaged one sets the flag, since a missing
    // file cannot be rotated over the backup.
    const bool mainExists = exists(filePath_);
    mainFileDamaged_ = mainExists;
    if (!mainExists && !exists(backup)) {
        return;  // a first run
    }
    const bool restored = loadFile(backup);
    if (mainExists) {
        logError("settings file %s is damaged; using %s", filePath_.c_str(),
                 restored ? backup.c_str() : "the defaults");
    } else {
        logWarning("settings file %s is missing; using %s", filePath_.c_str(),
                   restored ? backup.c_str() : "the defaults");
    }
}

// values_ is assigned only after everything has been read, so a rejected file leaves the store as
// it was.
bool Settings::loadFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        return false;
    }
    rapidjson::Document document;
    if (!parseJson(text, document).ok() || !document.IsObject()) {
        return false;
    }
    std::map<std::string, Value> loaded;
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        const rapidjson::Value& json = it->value;
        Value value;
        if (json.IsBool()) {
            value.kind = Value::Kind::Bool;
            value.b = json.GetBool();
        } else if (json.IsInt()) {
            value.kind = Value::Kind::Int;
            value.i = json.GetInt();
        } else if (json.IsNumber()) {
            // Integers too large for an int arrive here along with fractions: 5 is kept as an Int,
            // 5.0 and 3000000000 as a Float.
            value.kind = Value::Kind::Float;
            value.f = json.GetDouble();
        } else if (json.IsString()) {
            value.kind = Value::Kind::String;
            value.s.assign(json.GetString(), json.GetStringLength());
        } else {
            continue;  // arrays, objects and null are not settings; the next flush drops them
        }
        // The explicit lengths keep null characters inside names and strings. When a name occurs
        // twice, the later value wins.
        loaded[std::string(it->name.GetString(), it->name.GetStringLength())] = std::move(value);
    }
    values_ = std::move(loaded);
    return true;
}

// The pointer leads into values_ and holds until that key is removed.
const Settings::Value* Settings::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
        case Value::Kind::Bool:
            return v->b;
        case Value::Kind::Int:
            return v->i != 0;
        case Value::Kind::Float:
            return v->f != 0.0;
        case Value::Kind::String:
            break;
    }
    return defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
        case Value::Kind::Bool:
            return v->b ? 1 : 0;
        case Value::Kind::Int:
            return v->i;
        case Value::Kind::Float:
            return clampToInt(v->f);
        case Value::Kind::String:
            break;
    }
    return defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    switch (v->kind) {
        case Value::Kind::Bool:
            return v->b ? 1.0f : 0.0f;
        case Value::Kind::Int:
            return static_cast<float>(v->i);
        case Value::Kind::Float:
            return static_cast<float>(v->f);
        case Value::Kind::String:
            break;
    }
    return defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    // Unlike the numeric getters this one converts nothing, so a stored 5 gives the default and
    // not "5".
    return v != nullptr && v->kind == Value::Kind::String ? v->s : defaultValue;
}

void Settings::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Comparing every field works because each setter fills only the field of its kind and leaves
    // the others at their defaults. The kind counts too, so replacing 1 with true is a change.
    // Storing an equal value leaves dirty_ alone and spares a write.
    if (it != values_.end() && it->second.kind == value.kind && it->second.b == value.b &&
        it->second.i == value.i && it->second.f == value.f && it->second.s == value.s) {
        return;
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    Value v;
    v.kind = Value::Kind::Bool;
    v.b = value;
    set(key, std::move(v));
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.kind = Value::Kind::Int;
    v.i = value;
    set(key, std::move(v));
}

void Settings::setFloatForKey(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        logWarning("settings: %s not stored, %f is not a finite number", key.c_str(),
                   static_cast<double>(value));
        return;
    }
    Value v;
    v.kind = Value::Kind::Float;
    v.f = value;
    set(key, std::move(v));
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    Value v;
    v.kind = Value::Kind::String;
    v.s = value;
    set(key, std::move(v));
}

bool Settings::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void Settings::removeKey(const std::string& key) {
    // Removing a key that is not there does not make the store dirty.
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

std::function<void()>& Settings::writtenListener() {
    static std::function<void()> listener;
    return listener;
}

bool Settings::flush() {
    if (!dirty_ && !mainFileDamaged_) {
        return true;
    }
    const std::string problem = writeFile();
    if (!problem.empty()) {
        // Every change tries again; one line says why until a write works.
        if (!writeFailing_)
            logError("%s; the settings stay in memory and are written at the next change", problem.c_str());
        writeFailing_ = true;
        return false;
    }
    if (writeFailing_)
        logInfo("settings written to %s again", filePath_.c_str());
    writeFailing_ = false;
    dirty_ = false;
    mainFileDamaged_ = false;
    if (writtenListener())
        writtenListener()();
    return true;
}

void Settings::setWrittenListener(std::function<void()> listener) {
    writtenListener() = std::move(listener);
}

std::string Settings::writeFile() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const auto& entry : values_) {
        writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        const Value& v = entry.second;
        switch (v.kind) {
            case Value::Kind::Bool:
                writer.Bool(v.b);
                break;
            case Value::Kind::Int:
                writer.Int(v.i);
                break;
            case Value::Kind::Float:
                writer.Double(v.f);
                break;
            case Value::Kind::String:
                writer.String(v.s.c_str(), static_cast<rapidjson::SizeType>(v.s.size()));
                break;
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';

    const std::string folder = FileUtils::folderOf(filePath_);
    FileUtils::createDirectories(folder);

    // The new content goes to a temporary file that reaches the disk before it replaces
    // the old one, so the file under the real name is always a complete version.
    const std::string temporary = filePath_ + ".tmp";
    std::string why;
    if (!FileUtils::writeDurably(temporary, text.data(), text.size(), &why)) {
        return "cannot write settings file " + temporary + ": " + why;
    }

    // The version being replaced becomes the backup, unless it was damaged: then the
    // backup may be the only good copy. A hard link keeps the real name in place
    // throughout; where links are not supported the old file is moved, and a crash
    // before the next rename leaves the backup for load() to find.
    const std::string backup = backupPath(filePath_);
    if (!mainFileDamaged_ && exists(filePath_)) {
        const std::string backupTemporary = backup + ".tmp";
        ::unlink(backupTemporary.c_str());
        if (::link(filePath_.c_str(), backupTemporary.c_str()) == 0) {
            ::rename(backupTemporary.c_str(), backup.c_str());
        } else {
            ::rename(filePath_.c_str(), backup.c_str());
        }
    }
    if (::rename(temporary.c_str(), filePath_.c_str()) != 0) {
        const std::string problem = "cannot replace settings file " + filePath_ + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return problem;
    }
    FileUtils::syncFolder(folder);
    return "";
}

}  // namespace eng
