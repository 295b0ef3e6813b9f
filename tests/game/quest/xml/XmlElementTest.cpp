// The XML handle on TinyXML elements: every reader over one table of texts,
// the "%X" colours, the lazy writers printed with TinyXML's printer, element
// paths and the profile reporter's line and box.
#include "game/quest/xml/ProfileXmlReporter.h"
#include "game/quest/xml/XmlElement.h"
#include "game/quest/xml/XmlHexScan.h"
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::XmlElement;

// Keeps every report it receives.
struct Reports {
    // Matches the reporter's callback shape: casts the opaque object back to Reports and stores
    // "message|path", so one string checks both the text and the element it names. It returns
    // false, which ReportError passes on in the tests below.
    static bool Record(void* object, const std::string& message, const TiXmlElement* node)
    {
        static_cast<Reports*>(object)->seen.push_back(message + "|" + Tandry::XmlElementPath(node));
        return false;
    }
    // The reporter holds a raw pointer to this object, so a Reports must outlive every handle
    // built from it; each test keeps both in one scope.
    Tandry::XmlReporter Reporter() { return Tandry::XmlReporter{this, &Record}; }
    std::vector<std::string> seen;
};

// A null text leaves the attribute out, which is how the tables mark "absent". The tag "Res" is
// the path every report from these elements carries.
std::unique_ptr<TiXmlElement> ElementWithX(const char* text)
{
    auto element = std::make_unique<TiXmlElement>("Res");
    if (text != nullptr)
        element->SetAttribute("x", text);
    return element;
}

// Empty indent and line break put the whole tree on one line, so it can be compared with a single
// literal.
std::string Print(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    node.Accept(&printer);
    return printer.Str();
}

TEST(XmlElement, ReadersOverOneTableOfTexts)
{
    // One row per text: what the bool, int and float getters give. Only the absent row shows the
    // defaults -7 and -7.5; present text that fails to parse gives 0 instead.
    struct ReaderCase {
        const char* text;  // null: absent
        bool boolValue;
        int intValue;
        float floatValue;
    };
    // Traced rows: "12abc" stops at the letters and gives 12; "99999999999" clamps the int to
    // INT_MAX while the float keeps 1e11; "1.5" gives int 1; "1e40" gives int 1 and float 0
    // because the float overflows; "nan" and "-inf" give float 0. Among these texts only "1" reads
    // as true.
    const ReaderCase cases[] = {
        {nullptr, false, -7, -7.5f}, {"", false, 0, 0.0f},         {"0", false, 0, 0.0f},
        {"1", true, 1, 1.0f},        {"true", false, 0, 0.0f},     {"yes", false, 0, 0.0f},
        {"12abc", false, 12, 12.0f}, {"abc", false, 0, 0.0f},      {"99999999999", false, INT_MAX, 1e11f},
        {"1.5", false, 1, 1.5f},     {"1e40", false, 1, 0.0f},     {"nan", false, 0, 0.0f},
        {"-inf", false, 0, 0.0f},    {"-99999999999", false, INT_MIN, -1e11f},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(absent)");
        auto element = ElementWithX(c.text);
        Reports reports;
        const XmlElement handle = XmlElement::MakeRoot(reports.Reporter(), element.get());
        EXPECT_EQ(handle.GetBoolAttribute("x", false), c.boolValue);
        EXPECT_EQ(handle.GetIntAttribute("x", -7), c.intValue);
        EXPECT_EQ(handle.GetFloatAttribute("x", -7.5f), c.floatValue);
        EXPECT_EQ(handle.HasAttribute("x"), c.text != nullptr);
        EXPECT_EQ(handle.GetStringAttribute("x", "dflt"), c.text != nullptr ? c.text : "dflt");
        EXPECT_STREQ(handle.GetStringAttributeOr("x", "???"), c.text != nullptr ? c.text : "???");
        // None of the optional getters may report, even for text that fails to parse.
        EXPECT_TRUE(reports.seen.empty());

        // The required forms leave the out value alone when absent and say so once.
        std::string s = "kept";
        bool b = true;
        int i = 33;
        float f = 4.25f;
        const bool present = c.text != nullptr;
        // Each Read form returns whether the attribute exists; present text, even unparseable, is
        // stored with the same value the getters gave, and absence reports once per call.
        EXPECT_EQ(handle.ReadStringAttribute("x", s), present);
        EXPECT_EQ(handle.ReadBoolAttribute("x", b), present);
        EXPECT_EQ(handle.ReadIntAttribute("x", i), present);
        EXPECT_EQ(handle.ReadFloatAttribute("x", f), present);
        EXPECT_EQ(s, present ? std::string(c.text) : "kept");
        EXPECT_EQ(b, present ? c.boolValue : true);
        EXPECT_EQ(i, present ? c.intValue : 33);
        EXPECT_EQ(f, present ? c.floatValue : 4.25f);
        const std::vector<std::string> expected =
            present ? std::vector<std::string>{} : std::vector<std::string>(4, "Attribute \"x\" not found|Res");
        EXPECT_EQ(reports.seen, expected);
    }
}

TEST(XmlElement, GetAttributeReportsOnlyWhenAsked)
{
    auto element = ElementWithX(nullptr);
    Reports reports;
    const XmlElement handle = XmlElement::MakeRoot(reports.Reporter(), element.get());
    // The second argument decides whether absence is reported; the result is null either way.
    EXPECT_EQ(handle.GetAttribute("x", false), nullptr);
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_EQ(handle.GetAttribute("x", true), nullptr);
    EXPECT_EQ(reports.seen, std::vector<std::string>{"Attribute \"x\" not found|Res"});
}

TEST(XmlElement, FloatsIgnoreTheProcessLocale)
{
    // Copied because the pointer setlocale returns may be overwritten by the next call. Under a
    // decimal-comma locale, locale-aware conversion would read "1.5" as 1 and print 0.25 as
    // "0,25".
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma";
    auto element = ElementWithX("1.5");
    XmlElement handle = XmlElement::MakeRoot({}, element.get());
    const float read = handle.GetFloatAttribute("x", 0.0f);
    handle.SetFloatAttribute("y", 0.25f);
    const std::string written = element->Attribute("y");
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(read, 1.5f);
    EXPECT_EQ(written, "0.25");
}

TEST(XmlElement, ColoursScanLikePercentX)
{
    struct ColourCase {
        const char* text;  // null: absent
        Color expected;
    };
    const Color fallback(1, 2, 3, 4);
    // "80FF0000" is 0x80FF0000: its top byte, 128, goes to Color's fourth argument and the lower
    // three bytes to the first three in order. "0xFF", "FFG" and "  ff" all read 0xFF by skipping
    // the prefix, stopping at G and skipping spaces. "-1" negates to 0xFFFFFFFF, "1FF2B0E00" keeps
    // only its low 32 bits, and "0x" reads its 0 and gives all zeros, while text with no digit
    // gives the fallback.
    const ColourCase cases[] = {
        {"80FF0000", Color(255, 0, 0, 128)}, {"FF2B0E00", Color(43, 14, 0, 255)},
        {"2B0E00", Color(43, 14, 0, 0)},     {"0xFF", Color(0, 0, 255, 0)},
        {"FFG", Color(0, 0, 255, 0)},        {"-1", Color(255, 255, 255, 255)},
        {"  ff", Color(0, 0, 255, 0)},       {"1FF2B0E00", Color(43, 14, 0, 255)},
        {"ZZ", fallback},                    {"", fallback},
        {"0x", Color(0, 0, 0, 0)},           {nullptr, fallback},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(absent)");
        TiXmlElement element("Text");
        if (c.text != nullptr)
            element.SetAttribute("color", c.text);
        EXPECT_EQ(XmlElement::MakeRoot({}, &element).GetColorAttribute(fallback), c.expected);
    }
}

TEST(XmlHexScan, TellsWhetherADigitWasRead)
{
    // Preset so an untouched out value shows. The result is true when a digit was consumed: "-"
    // and "x1" have none, the latter leaving 77, and "-0x10" reads 16 and negates it modulo 2^32
    // to 0xFFFFFFF0.
    uint32_t value = 77;
    EXPECT_FALSE(Tandry::ScanHexLikeScanf("-", value));
    EXPECT_TRUE(Tandry::ScanHexLikeScanf("0xg", value));  // the "0" before the x
    EXPECT_EQ(value, 0u);
    value = 77;
    EXPECT_FALSE(Tandry::ScanHexLikeScanf("x1", value));
    EXPECT_EQ(value, 77u);
    EXPECT_TRUE(Tandry::ScanHexLikeScanf("-0x10", value));
    EXPECT_EQ(value, 0xFFFFFFF0u);
}

TEST(XmlElement, WritingAGrandchildCreatesItsAncestorsInOrder)
{
    TiXmlDocument document;
    // Every handle here starts without a node. The test sets parent and tag by hand, and the
    // output shows missing ancestors created from those links, outermost first.
    XmlElement root = XmlElement::MakeChild(nullptr, XmlElement::MakeRoot({}, nullptr));
    root.tag = "Scene";
    XmlElement field = XmlElement::MakeChild(nullptr, root);
    field.parent = &root;
    field.tag = "Field";
    XmlElement unused = XmlElement::MakeChild(nullptr, field);
    unused.parent = &field;
    unused.tag = "Unused";
    XmlElement item = XmlElement::MakeChild(nullptr, field);
    item.parent = &field;
    item.tag = "Item";
    // The first write on Item creates Item, Field and Scene; Unused is never written and stays
    // without a node. Ints are written signed, floats in printf %g form ("1e-05"), false as "0"
    // and SetTrueAttribute as "1".
    item.SetIntAttribute("n", -12);
    item.SetFloatAttribute("half", 0.5f);
    item.SetFloatAttribute("tiny", 1e-5f);
    item.SetBoolAttribute("off", false);
    item.SetTrueAttribute("on");
    // The expected output shows the first argument is the value and the second the name, so both
    // calls set "s" and the later one wins.
    item.SetStringAttribute("first", "s");
    item.SetStringAttribute("second", "s");
    ASSERT_NE(root.node, nullptr);
    EXPECT_EQ(unused.node, nullptr);
    // The document takes ownership of the tree; root.node still points into it for the second
    // print.
    document.LinkEndChild(root.node);
    EXPECT_EQ(Print(document),
              "<Scene><Field><Item n=\"-12\" half=\"0.5\" tiny=\"1e-05\" off=\"0\" on=\"1\" s=\"second\" /></Field></Scene>");

    // A second child of a parent already written goes after the first.
    XmlElement second = XmlElement::MakeChild(nullptr, field);
    // Field already has a node, so this write appends a sibling after the first Item and creates
    // nothing above it.
    second.parent = &field;
    second.tag = "Item";
    second.SetStringAttribute("b", "name");
    EXPECT_EQ(Print(*root.node),
              "<Scene><Field><Item n=\"-12\" half=\"0.5\" tiny=\"1e-05\" off=\"0\" on=\"1\" s=\"second\" />"
              "<Item name=\"b\" /></Field></Scene>");
}

TEST(XmlElement, PathsNameEachElementByNameOrId)
{
    TiXmlDocument document;
    document.Parse("<Scene><Field name=\"desk\"><Item name=\"key\" id=\"7\"><State name=\"normal\"/>"
                   "<Res id=\"x\"/></Item></Field></Scene>");
    ASSERT_FALSE(document.Error());
    TiXmlElement* item = document.RootElement()->FirstChildElement()->FirstChildElement();
    // Each segment is the tag plus ("name") when the element has a name, else (id="…") when it has
    // an id; Item has both and shows its name. An element with neither is its bare tag, and null
    // gives an empty path.
    EXPECT_EQ(Tandry::XmlElementPath(item->FirstChildElement("State")),
              "Scene/Field(\"desk\")/Item(\"key\")/State(\"normal\")");
    EXPECT_EQ(Tandry::XmlElementPath(item->FirstChildElement("Res")), "Scene/Field(\"desk\")/Item(\"key\")/Res(id=\"x\")");
    EXPECT_EQ(Tandry::XmlElementPath(document.RootElement()), "Scene");
    EXPECT_EQ(Tandry::XmlElementPath(nullptr), "");
}

TEST(XmlElement, ChildHandlesShareTheReporter)
{
    TiXmlDocument document;
    document.Parse("<Pool><PoolPlace/></Pool>");
    Reports reports;
    const XmlElement root = XmlElement::MakeRoot(reports.Reporter(), document.RootElement());
    // The child is given its node directly but takes the root's reporter, so its report reaches
    // the same Reports with the child's own path.
    const XmlElement child = XmlElement::MakeChild(document.RootElement()->FirstChildElement(), root);
    EXPECT_FALSE(child.ReportError("bad"));
    EXPECT_EQ(reports.seen, std::vector<std::string>{"bad|Pool/PoolPlace"});
    EXPECT_FALSE(XmlElement::MakeRoot({}, nullptr).ReportError("nobody hears"));
}

class ProfileXmlReporterTest : public ::testing::Test {
protected:
    // The headless platform records debug text and message boxes for the test to read back;
    // TearDown removes it so later tests start without it.
    void SetUp() override { platform = &Platform::InstallHeadlessPlatform(); }
    void TearDown() override { Platform::ResetPlatform(); }
    Platform::HeadlessPlatform* platform = nullptr;
};

TEST_F(ProfileXmlReporterTest, NamesTheProfileAndThePath)
{
    TiXmlDocument document;
    document.Parse("<Pool><PoolPlace/></Pool>");
    // Each report becomes a debug line "(load from profile; path): message" and an OK box with the
    // message, a newline and the path, a fixed caption and no owner, in the order reported.
    const XmlElement root = XmlElement::MakeRoot(Tandry::ProfileXmlReporter(), document.RootElement());
    const XmlElement place = XmlElement::MakeChild(document.RootElement()->FirstChildElement(), root);
    std::string item;
    EXPECT_FALSE(place.ReadStringAttribute("item", item));
    EXPECT_FALSE(root.ReportError("Broken"));
    const std::vector<std::string> lines = platform->Debug().GetTexts();
    EXPECT_EQ(lines, (std::vector<std::string>{"(load from profile; Pool/PoolPlace): Attribute \"item\" not found\n",
                                               "(load from profile; Pool): Broken\n"}));
    const auto boxes = platform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Attribute \"item\" not found\nPool/PoolPlace");
    EXPECT_EQ(boxes[0].caption, L"Xml error (load from profile)!");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].flags, Platform::MB_OK);
    EXPECT_EQ(boxes[1].text, L"Broken\nPool");
}

} // namespace
