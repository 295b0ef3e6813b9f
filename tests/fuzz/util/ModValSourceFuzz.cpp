// Edited tunable source files are whatever a developer typed: the scanner and
// the four parsers get arbitrary lines, and every error must be one of the
// reparse's own texts naming a line of the file.
#include "tests/fuzz/FuzzBytes.h"
#include "util/ModValEntry.h"
#include "util/ModValNamedInts.h"
#include "util/ModValParsers.h"
#include "util/ModValSourceLines.h"
#include "util/ModValSourceScanner.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace Tandry;

const std::string kPath = "/src/fuzz.cpp";

ModValEntry* Site(int n)
{
    alignas(ModValEntry) static char sites[4 * sizeof(ModValEntry)];
    return reinterpret_cast<ModValEntry*>(&sites[n * sizeof(ModValEntry)]);
}

bool IsScanError(const ModValScanResult& result, size_t lineCount)
{
    if (result.errorLine < 1 || static_cast<size_t>(result.errorLine) > lineCount)
        return false;
    const std::string start = "ERROR in " + kPath + " on line " + std::to_string(result.errorLine);
    for (const char* what : {": Error parsing quotes", ": Error parsing c comment", ": Error parsing c++ comment",
                             ".  Parsing Error."}) {
        if (result.error == start + what)
            return true;
    }
    return false;
}

void CheckParsers(const char* text)
{
    std::string out;
    int number = 0;
    double real = 0.0;
    if (!ModValParseString(text, out))
        FuzzCheck(out.empty());
    if (!ModValParseInt(text, &number))
        FuzzCheck(number == 0);
    if (!ModValParseDouble(text, &real))
        FuzzCheck(real == 0.0);
    std::string id = text;
    int line = 0;
    int sequence = 0;
    if (ModValParseId(id, &line, &sequence))
        FuzzCheck(!id.empty() && line >= 0 && sequence >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool named = [] {
        ModValNamedInts::Add("SPEED", 7);
        return true;
    }();
    (void)named;

    FuzzBytes bytes(data, size);
    ModValLinesMap linesMap;
    // A fixed header of 14 bytes: how many lines are mapped, four line
    // numbers, an int; the rest is the file.
    const int mapped = bytes.Range(0, 4);
    for (int i = 0; i < 4; ++i) {
        const int line = bytes.Range(1, 24);
        if (i < mapped)
            linesMap[line] = {Site(i), i};
    }

    // A decimal text in the int range reads as strtol reads it.
    const int32_t drawn = static_cast<int32_t>(static_cast<uint32_t>(bytes.Byte()) |
                                               static_cast<uint32_t>(bytes.Byte()) << 8 |
                                               static_cast<uint32_t>(bytes.Byte()) << 16 |
                                               static_cast<uint32_t>(bytes.Byte()) << 24);
    const std::string decimal = std::to_string(drawn) + ")";
    int parsed = 0;
    FuzzCheck(ModValParseInt(decimal.c_str(), &parsed));
    FuzzCheck(parsed == std::strtol(decimal.c_str(), nullptr, 10));

    const size_t used = size < 14 ? size : 14;
    const std::string_view text(reinterpret_cast<const char*>(data) + used, size - used);
    const std::vector<std::string> lines = ModValSourceLines(text);
    const ModValScanResult result = ModValScanSource(kPath, lines, linesMap);
    if (result.failed)
        FuzzCheck(IsScanError(result, lines.size()));
    else
        FuzzCheck(result.error.empty());
    for (const auto& [entry, value] : result.values) {
        bool known = false;
        for (const auto& [line, site] : linesMap)
            known = known || site.first == entry;
        FuzzCheck(known && value.kind != ModValValue::kNone);
    }
    for (const std::string& line : lines)
        CheckParsers(line.c_str());
    return 0;
}
