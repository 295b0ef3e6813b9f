/*
 * Checks whether a video card's description matches any entry of a text list. Each line, trimmed
 * of whitespace, is searched for in the description without regard to case. A line longer than
 * 3999 characters is tested as consecutive pieces of that length. FileListContains reads a whole
 * file into memory and hands it to CardListContains, and it tells an unopenable file apart from a
 * list with no match.
 */
#include "graphics/display/CardList.h"

#include "graphics/display/DisplayUtils.h"
#include "platform/fs/FileOps.h"
#include "util/ClassicWhitespace.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Tandry {

namespace {

// The longest piece a line is read in; longer lines give several pieces.
constexpr size_t kPieceLength = 3999;

bool PieceNamesCard(std::string_view piece, const std::string& description)
{
    // The text of a piece ends at a zero byte, as a C string would.
    piece = piece.substr(0, piece.find('\0'));
    while (!piece.empty() && IsClassicWhitespace(piece.front()))
        piece.remove_prefix(1);
    while (!piece.empty() && IsClassicWhitespace(piece.back()))
        piece.remove_suffix(1);
    // A blank or all-whitespace line never matches, so empty lines in a list are harmless.
    if (piece.empty())
        return false;
    const std::string pattern(piece);
    // For example, the line "  Radeon 7000 " becomes "Radeon 7000", which matches the description
    // "ATI RADEON 7000 Series".
    return FindNoCase(description.c_str(), pattern.c_str()) >= 0;
}

} // namespace

bool CardListContains(std::string_view contents, const std::string& description)
{
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        // Without a newline the rest of the text is the last line; a final newline leaves nothing,
        // so no extra empty line is tested.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        do {
            if (PieceNamesCard(line.substr(0, kPieceLength), description))
                return true;
            line.remove_prefix(std::min(line.size(), kPieceLength));
        } while (!line.empty());
    }
    return false;
}

std::optional<bool> FileListContains(const std::string& path, const std::string& description)
{
    FILE* file = Platform::OpenFile(path, "rb");
    // Empty rather than false, so callers can tell "no list" from "not listed".
    if (file == nullptr)
        return std::nullopt;
    std::string contents;
    std::vector<char> chunk(65536);
    size_t got;
    // A read error ends the loop like end of file, and the list is judged on what was read.
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        contents.append(chunk.data(), got);
    std::fclose(file);
    return CardListContains(contents, description);
}

} // namespace Tandry
