#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "Common/Singleton.h"
#include "Common/SingletonBase.h"
#include "core/JsonParse.h"

// Cache of parsed configuration documents, keyed by the exact file name given to
// open(). A document keeps its address until it is purged, so references into it
// stay valid until then.
//
// Loading never fails outright: a file that is missing, empty, too large or not
// valid JSON is cached as a null document (one log line names the file, the error
// and its byte offset), so every reader of it sees "nothing configured".
class JsonReader : public kel::Singleton<JsonReader, kel::SingletonBase> {
public:
    enum class ELoadError {
        None,
        Empty,      // missing or empty file
        TooLarge,   // larger than MAX_FILE_SIZE
        BadNumber,  // a number with an absurd mantissa or exponent
        Syntax,     // anything else the JSON parser rejects
    };
    struct LoadStatus {
        ELoadError error = ELoadError::None;
        std::size_t offset = 0;  // byte offset of the error in the file
        std::string message;     // empty when error is None
    };

    // Configuration files are a few kilobytes; anything this big is not one.
    static constexpr std::size_t MAX_FILE_SIZE = 4u << 20;
    // Longer numbers are refused before parsing (see eng::parseJson).
    static constexpr std::size_t MAX_NUMBER_DIGITS = eng::JSON_MAX_NUMBER_DIGITS;
    static constexpr std::size_t MAX_EXPONENT_DIGITS = eng::JSON_MAX_EXPONENT_DIGITS;

    ~JsonReader() override;

    rapidjson::Document& open(const std::string& name);
    bool purge(const std::string& name);
    void purgeAll();

    // How the cached document of `name` was loaded; None when it is not cached.
    const LoadStatus& getLoadStatus(const std::string& name) const;

    // Parses `text` into `document` (strict JSON, iterative so that nesting depth
    // cannot exhaust the call stack). On failure `document` is left null.
    static LoadStatus parse(const std::string& text, rapidjson::Document& document);

private:
    static LoadStatus tooLarge();

    struct Entry {
        std::unique_ptr<rapidjson::Document> document;
        LoadStatus status;
    };
    std::map<std::string, Entry> documents;
};
