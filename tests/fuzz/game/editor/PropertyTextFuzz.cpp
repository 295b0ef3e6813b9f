// Turns bytes into what reaches the scene editor's number fields from outside:
// typed characters (filtered or not, control characters included), pasted
// clipboard bytes, cursor keys, Enter, and values of the bound float (NaN,
// infinities, subnormals and any bit pattern) and of the hexadecimal field,
// on a decimal field bound to a float and a hexadecimal field bound to a
// callback, with box-rasterizer fonts. After every step:
// - the float changed only on Enter, and only to what the classic reading of
//   the field's text gives;
// - the callback was called only on Enter, with the first eight hexadecimal
//   digits of the text;
// - what a field shows of its value reads back to the same text ("inf" and
//   "nan" read as no number).
// The readers here are written again from the rules, not taken from the code.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/GlobalResources.h"
#include "game/editor/NumProp.h"
#include "game/editor/PropertyBase.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fonts/TextService.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzWidgetScreen.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "util/Format.h"
#include "widgets/EditWidget.h"
#include "widgets/SysFont.h"
#include "widgets/WidgetManager.h"

namespace {

using namespace Tandry;

using FloatField = NumProp<float, 0>;
using HexField = NumProp<uint32_t, 1>;

constexpr int kMaxSteps = 300;
constexpr int kEnterKey = 13;
constexpr int kKeys[] = {8, 46, 35, 36, 37, 39, kEnterKey};
constexpr wchar_t kCharacters[] = {L'0', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9',
                                   L'-', L'.', L'e', L'E', L'a', L'F', L'f', L'x', L' ', L'+',
                                   8,    1,    3,    24,   26,   0x130, 0x141, 0x661, 0xFF10};

struct Sink {
    void Take(uint32_t v) { values.push_back(v); }
    std::vector<uint32_t> values;
};

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
}

bool IsDigit(const std::wstring& s, size_t at)
{
    return at < s.size() && s[at] >= L'0' && s[at] <= L'9';
}

// The classic stream reading of a float: blanks, a sign, digits with at most
// one '.', and an exponent that must have digits once its 'e' is taken; a
// value past the float range saturates.
std::optional<float> ClassicFloat(const std::wstring& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    const size_t start = at;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    bool digits = false;
    while (IsDigit(text, at)) {
        ++at;
        digits = true;
    }
    if (at < text.size() && text[at] == L'.') {
        ++at;
        while (IsDigit(text, at)) {
            ++at;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        ++at;
        if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
            ++at;
        if (!IsDigit(text, at))
            return std::nullopt;
        while (IsDigit(text, at))
            ++at;
    }
    const std::string span(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(at));
    float value = std::strtof(span.c_str(), nullptr);
    if (std::isinf(value))
        value = std::copysign(std::numeric_limits<float>::max(), value);
    return value;
}

// Blanks, then up to eight hexadecimal digits.
std::optional<uint32_t> ClassicHex(const std::wstring& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    uint64_t value = 0;
    int digits = 0;
    for (; at < text.size() && digits < 8; ++at, ++digits) {
        const wchar_t ch = text[at];
        int digit;
        if (ch >= L'0' && ch <= L'9')
            digit = ch - L'0';
        else if (ch >= L'a' && ch <= L'f')
            digit = ch - L'a' + 10;
        else if (ch >= L'A' && ch <= L'F')
            digit = ch - L'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    if (digits == 0)
        return std::nullopt;
    FuzzCheck(value < (uint64_t{1} << 32));
    return static_cast<uint32_t>(value);
}

bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckShownFloat(FloatField& field)
{
    const std::wstring& shown = field.edit->text;
    const std::optional<float> read = ClassicFloat(shown);
    if (!std::isfinite(field.value)) {
        FuzzCheck(!read.has_value());
        return;
    }
    FuzzCheck(read.has_value() && FormatWString(L"%g", static_cast<double>(*read)) == shown);
}

void CheckShownHex(HexField& field)
{
    const std::optional<uint32_t> read = ClassicHex(field.edit->text);
    FuzzCheck(field.edit->text.size() == 8 && read.has_value() && *read == field.value);
}

float AnyFloat(FuzzBytes& in)
{
    if (in.Bool())
        return in.Float(-100000, 100000) / static_cast<float>(in.Range(1, 100000));
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = bits << 8 | in.Byte();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::InstallTextService(std::make_unique<Platform::BoxTextService>());
    {
        FuzzBytes in(data, size);
        FuzzWidgetScreen screen;
        FakeWidgetHost& host = screen.host;
        WidgetManager& manager = screen.manager;
        SysFont font("Arial Unicode MS", 10, 0);
        FONT_DEFAULT = &font;

        float number = AnyFloat(in);
        Sink sink;
        auto* root = new PropertyBase();
        auto* decimal = new FloatField(&number);
        auto* hex = new HexField(HexField::Callback(&sink, &Sink::Take));
        root->AddChild(decimal);
        root->AddChild(hex);
        manager.AddWidget(root);
        root->Place(0, 0, in.Range(0, 300));
        CheckShownFloat(*decimal);
        CheckShownHex(*hex);
        MemoryImage image;
        image.Create(320, 80);
        Graphics g(&image);

        EditProp* focused = decimal;
        manager.SetFocus(focused->edit);
        for (int step = 0; step < kMaxSteps && !in.Empty(); ++step) {
            const float before = number;
            const size_t callsBefore = sink.values.size();
            const std::wstring decimalText = decimal->edit->text;
            const std::wstring hexText = hex->edit->text;
            bool entered = false;
            bool setElsewhere = false;
            switch (in.Byte() % 8) {
            case 0:
            case 1:
                manager.KeyChar(kCharacters[in.Byte() % std::size(kCharacters)]);
                break;
            case 2: {
                std::string clip;
                const int length = in.Range(0, 24);
                for (int i = 0; i < length; ++i)
                    clip += static_cast<char>(in.Byte());
                host.clipboard = clip;
                manager.KeyChar(22);
                break;
            }
            case 3: {
                const int key = kKeys[in.Byte() % std::size(kKeys)];
                entered = key == kEnterKey;
                manager.KeyDown(key);
                manager.KeyUp(key);
                break;
            }
            case 4:
                focused = focused == decimal ? static_cast<EditProp*>(hex) : decimal;
                manager.SetFocus(focused->edit);
                break;
            case 5: {
                number = AnyFloat(in);
                setElsewhere = true;
                // Compared as numbers: -0 is shown as 0 and not again.
                const bool differs =
                    !(number == decimal->value) && !(std::isnan(number) && std::isnan(decimal->value));
                decimal->Update();
                if (differs)
                    CheckShownFloat(*decimal);
                break;
            }
            case 6: {
                uint32_t value = 0;
                for (int i = 0; i < 4; ++i)
                    value = value << 8 | in.Byte();
                hex->SetShownValue(value);
                CheckShownHex(*hex);
                break;
            }
            default:
                decimal->edit->Draw(&g);
                hex->edit->Draw(&g);
                break;
            }

            // The float: only the decimal field's Enter changes it, to what its text reads as.
            if (entered && focused == decimal) {
                const std::optional<float> read = ClassicFloat(decimalText);
                if (read.has_value()) {
                    // A value equal to the variable's (0 and -0) is not written.
                    FuzzCheck(SameFloat(number, *read) || (number == *read && SameFloat(number, before)));
                } else {
                    FuzzCheck(SameFloat(number, before));
                    CheckShownFloat(*decimal);
                }
            } else if (!setElsewhere) {
                FuzzCheck(SameFloat(number, before));
            }
            // The callback: only the hexadecimal field's Enter, with its text's value.
            if (entered && focused == hex) {
                const std::optional<uint32_t> read = ClassicHex(hexText);
                if (read.has_value()) {
                    FuzzCheck(sink.values.size() == callsBefore + 1 && sink.values.back() == *read);
                } else {
                    FuzzCheck(sink.values.size() == callsBefore);
                    CheckShownHex(*hex);
                }
            } else {
                FuzzCheck(sink.values.size() == callsBefore);
            }
        }
        manager.RemoveWidget(root);
        delete root;
        FONT_DEFAULT = nullptr;
    }
    Platform::ResetTextService();
    return 0;
}
