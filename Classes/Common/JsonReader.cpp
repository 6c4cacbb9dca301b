#include "Common/JsonReader.h"

#include <filesystem>
#include <system_error>

#include <rapidjson/error/en.h>

#include "core/FileUtils.h"
#include "core/Log.h"

namespace {

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Finds the first number token whose significand or exponent is longer than the
// limits; returns its offset, or text.size() when there is none. Outside strings
// a maximal run of number characters is exactly one number in valid JSON (the
// 'e' of true and false forms a run without digits, which never trips a limit).
std::size_t findOverlongNumber(const std::string& text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < size && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            ++i;
            continue;
        }
        if (!isNumberChar(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t significand = 0;
        std::size_t exponent = 0;
        bool inExponent = false;
        for (; i < size && isNumberChar(text[i]); ++i) {
            const char d = text[i];
            if (d == 'e' || d == 'E') {
                inExponent = true;
            } else if (d >= '0' && d <= '9') {
                ++(inExponent ? exponent : significand);
            }
        }
        if (significand > JsonReader::MAX_NUMBER_DIGITS || exponent > JsonReader::MAX_EXPONENT_DIGITS) {
            return start;
        }
    }
    return size;
}

}  // namespace

JsonReader::LoadStatus JsonReader::tooLarge() {
    LoadStatus status;
    status.error = ELoadError::TooLarge;
    status.offset = MAX_FILE_SIZE;
    status.message = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
    return status;
}

JsonReader::~JsonReader() {
    purgeAll();
}

JsonReader::LoadStatus JsonReader::parse(const std::string& text, rapidjson::Document& document) {
    if (text.size() > MAX_FILE_SIZE) {
        return tooLarge();
    }
    LoadStatus status;
    const std::size_t badNumber = findOverlongNumber(text);
    if (badNumber < text.size()) {
        status.error = ELoadError::BadNumber;
        status.offset = badNumber;
        status.message = "number with more than " + std::to_string(MAX_NUMBER_DIGITS) + " digits or an exponent of more than " +
                         std::to_string(MAX_EXPONENT_DIGITS) + " digits";
        return status;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError()) {
        return status;
    }
    const rapidjson::ParseErrorCode code = document.GetParseError();
    status.error = code == rapidjson::kParseErrorDocumentEmpty ? ELoadError::Empty : ELoadError::Syntax;
    status.offset = document.GetErrorOffset();
    status.message = rapidjson::GetParseError_En(code);
    // Drop whatever the failed parse allocated; the caller sees a null document.
    rapidjson::Document().Swap(document);
    return status;
}

rapidjson::Document& JsonReader::open(const std::string& name) {
    auto found = documents.find(name);
    if (found != documents.end()) {
        return *found->second.document;
    }
    Entry entry;
    entry.document = std::make_unique<rapidjson::Document>();
    // An oversized file is refused before it is read into memory.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(files->fullPathForFilename(name), sizeError);
    entry.status = !sizeError && size > MAX_FILE_SIZE ? tooLarge()
                                                      : parse(files->getStringFromFile(name), *entry.document);
    if (entry.status.error != ELoadError::None) {
        eng::logError("JsonReader: %s: parse error at offset %zu: %s", name.c_str(), entry.status.offset,
                      entry.status.message.c_str());
    }
    return *documents.emplace(name, std::move(entry)).first->second.document;
}

bool JsonReader::purge(const std::string& name) {
    return documents.erase(name) > 0;
}

void JsonReader::purgeAll() {
    documents.clear();
}

const JsonReader::LoadStatus& JsonReader::getLoadStatus(const std::string& name) const {
    static const LoadStatus notCached;
    auto found = documents.find(name);
    return found == documents.end() ? notCached : found->second.status;
}
