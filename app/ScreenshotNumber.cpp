/*
 * Walks the folder's .png files and keeps the largest number ReadScreenshotNumber gives, so that a
 * new screenshot can take the next one.
 */
#include "app/ScreenshotNumber.h"

#include "app/LeadingInt.h"
#include "platform/fs/FileFinder.h"
#include "util/ClassicWhitespace.h"

#include <memory>
#include <string_view>

namespace Tandry {

namespace {

constexpr std::string_view kWord = "image";

} // namespace

int FindHighestScreenshotNumber(const std::string& folder)
{
    int highest = 0;
    Platform::FindData data;
    std::unique_ptr<Platform::FileFinder> finder = Platform::FileFinder::First(folder + "*.png", data);
    // When the search finds nothing, the highest stays 0.
    if (!finder)
        return highest;
    do {
        const std::optional<int> number = ReadScreenshotNumber(data.name);
        // Negative numbers, as from "image-3.png", never replace the starting 0.
        if (number && *number > highest)
            highest = *number;
    } while (finder->Next(data));
    return highest;
}

std::optional<int> ReadScreenshotNumber(std::string_view name)
{
    // The listing ignores case; the word is compared exactly, so "IMAGE3.PNG" does not count.
    if (name.substr(0, kWord.size()) != kWord)
        return std::nullopt;
    name.remove_prefix(kWord.size());
    // Skipped the way "%d" skips leading white space, so "image 12.png" reads 12.
    while (!name.empty() && IsClassicWhitespace(name.front()))
        name.remove_prefix(1);
    return ReadLeadingInt(name);
}

} // namespace Tandry
