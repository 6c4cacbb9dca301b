#include "Common/JsonReader.h"

#include <filesystem>
#include <system_error>

#include "core/FileUtils.h"
#include "core/Log.h"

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
    const eng::JsonParseResult parsed = eng::parseJson(text, document);
    LoadStatus status;
    status.offset = parsed.offset;
    status.message = parsed.message;
    switch (parsed.error) {
        case eng::JsonParseResult::Error::None:
            status.error = ELoadError::None;
            break;
        case eng::JsonParseResult::Error::Empty:
            status.error = ELoadError::Empty;
            break;
        case eng::JsonParseResult::Error::BadNumber:
            status.error = ELoadError::BadNumber;
            break;
        case eng::JsonParseResult::Error::Syntax:
            status.error = ELoadError::Syntax;
            break;
    }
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
    entry.status = !sizeError && size > MAX_FILE_SIZE
                       ? tooLarge()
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
    // This shared default carries ELoadError::None, so None alone does not prove that the file was
    // loaded.
    static const LoadStatus notCached;
    auto found = documents.find(name);
    return found == documents.end() ? notCached : found->second.status;
}
