// The number fields: what they show, what typing and Enter write, the two
// character filters and the text check, the texts that hold no number, values
// shown with an exponent, values that are not finite, and the readers behind
// them.
#include "game/editor/NumProp.h"
#include "game/editor/NumberText.h"
#include "tests/game/editor/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using FloatField = Tandry::NumProp<float, 0>;
using HexField = Tandry::NumProp<uint32_t, 1>;

// The far end of a hexadecimal field's callback.
struct PackedSink {
    // Each call's value is appended in order, so tests can see repeats and count calls.
    void Take(uint32_t v) { values.push_back(v); }
    std::vector<uint32_t> values;
};

class NumPropTest : public PropertyTest::PropertyPanelFixture {
protected:
    // The root is made on first use, so fields added in one test share it; each add re-places the
    // root at width 200 so the new field gets a position.
    FloatField* AddFloatField(float* variable)
    {
        auto* field = new FloatField(variable);
        if (root == nullptr)
            MakeRoot();
        root->AddChild(field);
        root->Place(0, 0, 200);
        return field;
    }
    HexField* AddHexField()
    {
        // The callback pairs the fixture's sink with its member, and the sink outlives every field
        // the test makes.
        auto* field = new HexField(HexField::Callback(&sink, &PackedSink::Take));
        if (root == nullptr)
            MakeRoot();
        root->AddChild(field);
        root->Place(0, 0, 200);
        return field;
    }
    // Reads the edit widget's own text, which can differ from the bound value until Enter or
    // Update.
    const std::wstring& TextOf(Tandry::EditProp* field) { return field->edit->text; }

    PackedSink sink;
};

TEST_F(NumPropTest, ADecimalFieldShowsTakesAndFollowsItsFloat)
{
    float number = 12.5f;
    FloatField* field = AddFloatField(&number);
    EXPECT_EQ(TextOf(field), L"12.5");
    EXPECT_EQ(field->height, 20);
    EXPECT_EQ(field->edit->GetRect(), Tandry::Rect(0, 0, 180, 20));
    EXPECT_TRUE(field->edit->drawCursorBar);
    EXPECT_FALSE(field->mouseVisible);

    Retype(field, L"-3.25");
    EXPECT_FLOAT_EQ(number, 12.5f);  // not before Enter
    Enter(field);
    EXPECT_EQ(number, -3.25f);
    EXPECT_EQ(TextOf(field), L"-3.25");

    // Update shows the variable again: 7.0 appears as "7", without a trailing ".0".
    number = 7.0f;
    field->Update();
    EXPECT_EQ(TextOf(field), L"7");

    // What was shown is what Enter stores.
    number = 123.456789f;
    // The value is shown to six significant digits, "123.457", and Enter stores that rounded
    // value, not the one set before.
    field->Update();
    EXPECT_EQ(TextOf(field), L"123.457");
    Enter(field);
    EXPECT_EQ(number, 123.457f);

    // Typed text stays until the value is shown again.
    Retype(field, L"8.");
    Enter(field);
    EXPECT_EQ(number, 8.0f);
    EXPECT_EQ(TextOf(field), L"8.");
    field->Update();
    // Update leaves "8." even though the variable's own form would be "8".
    EXPECT_EQ(TextOf(field), L"8.");
}

TEST_F(NumPropTest, TheFiltersTakeOnlyWhatTheirNumbersUse)
{
    float number = 0.0f;
    // Both fields hang under one root; each case picks one of them and retypes it from empty.
    FloatField* decimal = AddFloatField(&number);
    HexField* hex = AddHexField();
    struct Case {
        bool hexField;
        std::wstring typed;
        std::wstring text;
    };
    // Only characters the filter keeps remain: for "1.2.3", 1, '.' and 2 go in, the second '.' is
    // refused and 3 goes in, leaving "1.23".
    const Case cases[] = {
        {false, L"-12", L"-12"},
        {false, L"1-2", L"12"},           // '-' only first
        {false, L"--1", L"-1"},
        {false, L"1.2.3", L"1.23"},       // a second '.' refused
        {false, L".5.", L".5"},
        {false, L"abcxyzABCXYZ", L""},    // letters refused
        {false, L"1e5", L"15"},
        {false, L"+ 1,5", L"15"},
        {false, L"0123456789", L"0123456789"},
        {false, std::wstring(L"7\u0660\u0665\uFF11", 4), L"7"},  // digits of other scripts
        {true, L"0123456789", L"0123456789"},
        {true, L"abcdefABCDEF", L"abcdefABCDEF"},
        {true, L"gGzZxX-.+ ", L""},
        {true, L"1g2-3.4", L"1234"},
    };
    for (const Case& c : cases) {
        // The static_cast gives both branches of ?: one type.
        Tandry::EditProp* field = c.hexField ? static_cast<Tandry::EditProp*>(hex) : decimal;
        SCOPED_TRACE((c.hexField ? "hex " : "decimal ") + std::string(c.typed.begin(), c.typed.end()));
        Retype(field, c.typed);
        EXPECT_EQ(TextOf(field), c.text);
    }

    // The text check also guards a text set as a whole, pasted or by SetText.
    decimal->SetText(L"1.5");
    // A text that breaks the rule is refused whole, so the earlier "1.5" stays.
    decimal->SetText(L"2-1");
    EXPECT_EQ(TextOf(decimal), L"1.5");
    decimal->SetText(L"1..5");
    EXPECT_EQ(TextOf(decimal), L"1.5");
    // A field that accepts anything checks nothing.
    Tandry::EditProp plain;
    // A default EditProp accepts any character and any text.
    EXPECT_TRUE(plain.AllowChar(0, L'x'));
    EXPECT_TRUE(plain.AllowText(0, L"a-b..c"));
    plain.acceptAny = false;
    plain.acceptLetters = true;
    EXPECT_TRUE(plain.AllowChar(0, L'q'));
    EXPECT_TRUE(plain.AllowChar(0, L'Q'));
    EXPECT_TRUE(plain.AllowChar(0, L'4'));
    EXPECT_FALSE(plain.AllowChar(0, L'-'));
    EXPECT_FALSE(plain.AllowChar(0, static_cast<wchar_t>(0xE9)));
    // Without the minus and dot flags, the text check lets both through.
    EXPECT_TRUE(plain.AllowText(0, L"a-b..c"));
}

TEST_F(NumPropTest, AHexadecimalFieldShowsEightDigitsAndReadsTheFirstEight)
{
    HexField* field = AddHexField();
    EXPECT_EQ(TextOf(field), L"00000000");
    EXPECT_TRUE(sink.values.empty());

    // Ten digits are typed but only the first eight are read, giving 0x12345678, while the text
    // keeps all ten.
    Retype(field, L"1234567890");
    Enter(field);
    EXPECT_EQ(sink.values, std::vector<uint32_t>{0x12345678u});
    EXPECT_EQ(TextOf(field), L"1234567890");

    Retype(field, L"ffffffff");
    Enter(field);
    // Mixed case is read alike: "aB" gives 0xAB.
    Retype(field, L"aB");
    Enter(field);
    // The callback is called every time, also with a value it already had.
    Enter(field);
    EXPECT_EQ(sink.values, (std::vector<uint32_t>{0x12345678u, 0xFFFFFFFFu, 0xABu, 0xABu}));

    // Shown values are upper case and zero-padded to eight digits.
    field->SetShownValue(0xDEADBEEFu);
    EXPECT_EQ(TextOf(field), L"DEADBEEF");
    field->SetShownValue(0x1Au);
    EXPECT_EQ(TextOf(field), L"0000001A");
    EXPECT_EQ(sink.values.size(), 4u);  // showing calls nobody
}

TEST_F(NumPropTest, ATextWithoutANumberKeepsTheValueAndShowsItAgain)
{
    float number = 4.5f;
    FloatField* decimal = AddFloatField(&number);
    // Each of these texts holds no digit, so Enter leaves 4.5 and puts "4.5" back.
    for (const wchar_t* typed : {L"", L"-", L".", L"-."}) {
        SCOPED_TRACE(std::string(typed, typed + std::wcslen(typed)));
        Retype(decimal, typed);
        EXPECT_EQ(TextOf(decimal), typed);
        Enter(decimal);
        EXPECT_EQ(number, 4.5f);
        EXPECT_EQ(TextOf(decimal), L"4.5");
    }

    HexField* hex = AddHexField();
    hex->SetShownValue(0x77u);
    Retype(hex, L"");
    // An empty hex text calls nobody and shows the last shown value again, zero-padded.
    Enter(hex);
    EXPECT_TRUE(sink.values.empty());
    EXPECT_EQ(TextOf(hex), L"00000077");
}

TEST_F(NumPropTest, ValuesShownWithAnExponentShowAndComeBack)
{
    float number = 0.00001f;
    FloatField* field = AddFloatField(&number);
    // 0.00001 is shown in exponent form, and Enter reads that text back to the same float.
    EXPECT_EQ(TextOf(field), L"1e-05");
    Enter(field);
    EXPECT_EQ(number, 0.00001f);
    EXPECT_EQ(TextOf(field), L"1e-05");

    number = -2.5e-7f;
    field->Update();
    EXPECT_EQ(TextOf(field), L"-2.5e-07");
    Enter(field);
    EXPECT_EQ(number, -2.5e-7f);

    // Large values take an exponent with a sign, "3e+20", and also come back equal.
    number = 3e20f;
    field->Update();
    EXPECT_EQ(TextOf(field), L"3e+20");
    Enter(field);
    EXPECT_EQ(number, 3e20f);

    // Typing stays guarded: a '-' after the first character is still refused.
    Retype(field, L"1-");
    EXPECT_EQ(TextOf(field), L"1");
}

TEST_F(NumPropTest, ValuesThatAreNotFiniteShowAndTheFieldStillTakesInput)
{
    struct Case {
        float value;
        std::wstring shown;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), L"inf"},
        {-std::numeric_limits<float>::infinity(), L"-inf"},
        {std::numeric_limits<float>::quiet_NaN(), L"nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown.begin(), c.shown.end()));
        float number = c.value;
        FloatField* field = AddFloatField(&number);
        EXPECT_EQ(TextOf(field), c.shown);
        // Enter on the shown text keeps the value.
        Enter(field);
        // NaN never compares equal to itself, so it is checked with isnan and only the finite
        // cases are compared by value.
        EXPECT_EQ(std::isnan(number), std::isnan(c.value));
        if (!std::isnan(c.value)) {
            EXPECT_EQ(number, c.value);
        }
        // Updates leave typed text alone, a NaN's included.
        Retype(field, L"2.");
        field->Update();
        field->Update();
        EXPECT_EQ(TextOf(field), L"2.");
        Type(field, L"5");
        Enter(field);
        EXPECT_EQ(number, 2.5f);
        field->Update();
        EXPECT_EQ(TextOf(field), L"2.5");
        // Each case drops the root, so the next field gets a fresh one.
        DeleteRoot();
    }
}

TEST(NumberTextTest, ReadsDecimalNumbersInTheClassicForm)
{
    struct Case {
        std::wstring text;
        bool found;
        float value;
    };
    // Leading spaces are skipped and reading stops at the first character that does not fit: "1-2"
    // gives 1 and "0x1p3" gives 0 from its leading zero; "inf" and "nan" are refused, and "1e39"
    // gives float's largest finite value.
    const Case cases[] = {
        {L"12.5", true, 12.5f},
        {L"  -3.25xyz", true, -3.25f},
        {L"1e-05", true, 0.00001f},
        {L".5", true, 0.5f},
        {L"5.", true, 5.0f},
        {L"-0", true, -0.0f},
        {L"1-2", true, 1.0f},
        {std::wstring(L"7\u0665", 2), true, 7.0f},
        {L"", false, 0.0f},
        {L"-", false, 0.0f},
        {L".", false, 0.0f},
        {L"-.", false, 0.0f},
        {L"inf", false, 0.0f},
        {L"nan", false, 0.0f},
        {L"0x1p3", true, 0.0f},
        {std::wstring(L"\u0661", 1), false, 0.0f},
        {std::wstring(L"\u0131\u0135", 2), false, 0.0f},
        {L"1e39", true, std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // 99 marks "not written": a text without a number must leave the value untouched.
        float value = 99.0f;
        EXPECT_EQ(Tandry::ReadDecimalText(c.text, value), c.found);
        EXPECT_EQ(value, c.found ? c.value : 99.0f);
    }
}

TEST(NumberTextTest, ReadsAtMostEightHexadecimalDigits)
{
    struct Case {
        std::wstring text;
        bool found;
        uint32_t value;
    };
    // Whitespace is skipped and at most eight digits are read, stopping at any other character:
    // "1Ag" gives 0x1A, "0x10" gives 0, and "-1" has no digit first.
    const Case cases[] = {
        {L"80FF0000", true, 0x80FF0000u},
        {L"ffffffff", true, 0xFFFFFFFFu},
        {L"1234567890", true, 0x12345678u},
        {L" \t1A", true, 0x1Au},
        {L"1Ag", true, 0x1Au},
        {L"0", true, 0u},
        {L"", false, 0u},
        {L"   ", false, 0u},
        {L"g1", false, 0u},
        {L"-1", false, 0u},
        {L"0x10", true, 0u},
        // Code units that narrow to a digit are no digit.
        {std::wstring(L"\u0130\u0141", 2), false, 0u},
        {std::wstring(L"1\u0130", 2), true, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // 99 marks "not written", as in the decimal test.
        uint32_t value = 99u;
        EXPECT_EQ(Tandry::ReadHexText(c.text, value), c.found);
        EXPECT_EQ(value, c.found ? c.value : 99u);
    }
}

} // namespace
