#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

// The key-value store for what the game remembers between runs.
//
// One JSON object per user, in "settings.json" of the writable folder
// (FileUtils::getWritablePath). Writes stay in memory until flush(), which replaces the
// file atomically and keeps the previous version as "settings.json.bak"; a damaged file
// falls back to the backup, then to the defaults, so a crash never loses the last
// flushed state. See docs/formats.md, "Settings".
//
// getInstance() is the process-wide store, opened on first use; tests and tools may own
// a store on any file. Main thread only.
class Settings {
public:
    static Settings* getInstance();
    // Flushes pending writes, then drops the instance (the next getInstance reopens).
    static void destroyInstance();

    explicit Settings(std::string filePath);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // A key that is missing, or holds a value of another kind, gives the default. Numbers
    // convert between bool, int and float (non-zero is true).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Writes the store when it changed (or when the file on disk was found damaged).
    // False when the file could not be written: the values stay in memory for the next
    // attempt, and the reason is logged once until a write works again.
    bool flush();

    // Called after every flush that wrote a file, by any store: a host whose files live in memory
    // until it saves them (the browser's) saves them then. Empty (the default) for none.
    static void setWrittenListener(std::function<void()> listener);

    const std::string& getFilePath() const { return filePath_; }

private:
    struct Value {
        enum class Kind { Bool, Int, Float, String } kind = Kind::Int;
        bool b = false;
        int i = 0;
        double f = 0.0;
        std::string s;
    };

    static std::function<void()>& writtenListener();
    void load();
    // True when the file holds a JSON object; its values then replace the store's.
    bool loadFile(const std::string& path);
    // "" when written, else why not (with the system's reason).
    std::string writeFile() const;
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    std::string filePath_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // The main file was missing its valid content when opened: the next flush must not
    // rotate it into the backup, which may hold the only good copy.
    bool mainFileDamaged_ = false;
    bool writeFailing_ = false;  // the last flush failed and said why
};

}  // namespace eng
