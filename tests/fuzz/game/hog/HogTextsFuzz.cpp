// The panel's and the items-left line's language texts on any bytes: split
// at zero bytes into an item text, a number word and a "GameItemsLeft" text
// (one character a byte), the first two go through the record's display text
// for counts from 0 to INT_MAX and the third is formatted with 3. Nothing
// reads past its input; the line is built of its parts only; and a text the
// count does not go into comes back unchanged.
#include "game/hog/ItemsLeftText.h"
#include "game/hog/TNotepad.h"
#include "resources/ini/LangTable.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzHeadlessPlatform.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void Setup()
{
    static const bool done = [] {
        Platform::InstallPlatform(std::make_unique<FuzzHeadlessPlatform>());
        return true;
    }();
    (void)done;
}

// The next piece up to a zero byte (or the end).
std::wstring Piece(const uint8_t*& data, const uint8_t* end)
{
    std::wstring piece;
    while (data < end && *data != 0)
        piece += static_cast<wchar_t>(*data++);
    if (data < end)
        ++data;
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    FuzzScratchFolder scratch;
    const uint8_t* end = data + size;
    const std::wstring item = Piece(data, end);
    const std::wstring number = Piece(data, end);
    const std::wstring itemsLeft = Piece(data, end);

    // Every number word the counts use is in the table, so nothing is
    // added to a file.
    Tandry::ResetLangTableForTests();
    Tandry::WideIniDocument& table = Tandry::GetLangTable();
    const auto keys = table.FindOrAddSection(L"Keys");
    for (const wchar_t* key : {L"Num_2", L"Num_4", L"Num_5", L"Num_1000", L"Num_2147483647"})
        table.FindOrAddKey(keys, key).SetValue(number);

    for (const int count : {0, 1, 2, 4, 5, 1000, INT_MAX}) {
        const Tandry::TNotepad::TRecord record(item, count, 0);
        // Stem, ending and, from 2 on, the number word's stem, ending and
        // a blank: never more than the texts hold.
        FuzzCheck(record.displayText.size() <= item.size() + (count >= 2 ? number.size() + 1 : 0));
        FuzzCheck(record.itemText == item);
    }

    const std::wstring formatted = Tandry::FormatItemsLeft(itemsLeft, 3);
    if (itemsLeft.find(L'%') == std::wstring::npos)
        FuzzCheck(formatted == itemsLeft);
    // A width of three digits at most pads to 999 characters.
    FuzzCheck(formatted.size() <= itemsLeft.size() + 999);
    if (formatted != itemsLeft)
        FuzzCheck(formatted.find(L'3') != std::wstring::npos);
    Tandry::ResetLangTableForTests();
    return 0;
}
