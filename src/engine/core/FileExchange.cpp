/*
 * Holds the one installed exchange in a function-local static, which Install replaces and Current
 * lends out as a raw pointer, good while that exchange stays installed. The recording version
 * answers Choose at once, before it returns.
 */
#include "engine/core/FileExchange.h"

#include "engine/core/Log.h"

namespace rivulet::engine {
namespace {

std::shared_ptr<FileExchange>& Installed() {
    static std::shared_ptr<FileExchange> exchange;
    return exchange;
}

} // namespace

FileExchange* FileExchange::Current() {
    return Installed().get();
}

void FileExchange::Install(std::shared_ptr<FileExchange> exchange) {
    Installed() = std::move(exchange);
}

void RecordingFileExchange::Offer(const std::string& fileName, const std::string& mimeType,
                                  const std::string& text) {
    offered.push_back({fileName, mimeType, text});
}

void RecordingFileExchange::Choose(const std::string&, size_t maxBytes, Chosen chosen) {
    if (nextName.empty()) return;
    // The cap is inclusive: a file of exactly maxBytes is handed over.
    if (nextBytes.size() > maxBytes) {
        Log::Warning("Not reading " + nextName + ": larger than " + std::to_string(maxBytes) + " bytes");
        return;
    }
    chosen(nextName, nextBytes);
}

} // namespace rivulet::engine
