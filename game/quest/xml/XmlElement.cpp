/*
 * Reads and writes the attributes of one TinyXML element through an XmlElement handle. Every
 * lookup goes through GetAttribute, which reports a missing attribute only when asked. The
 * Get*Attribute readers fall back to a default quietly, while the Read*Attribute readers go
 * through ReadRequired, which reports and leaves the out value alone. The writers first call
 * Create, which builds the element and any unbuilt ancestors through the parent chain, so the
 * first attribute written decides when an element appears. Errors go to the handle's reporter,
 * which a child inherits from the handle it was made from.
 */
#include "game/quest/xml/XmlElement.h"

#include "game/quest/xml/XmlHexScan.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

namespace Tandry {

namespace {

// Only the exact text "1" counts: "true", "01" and "1 " are all false.
bool IsOne(const char* text)
{
    return text[0] == '1' && text[1] == '\0';
}

// "%g" with '.' as the decimal point whatever the process locale.
std::string FormatG(float value)
{
    // Six significant digits always fit: the longest form, such as "-1.17549e-38", is 12
    // characters.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// A required attribute: reported when absent, out changed only when present.
template <typename Value, typename Convert>
bool ReadRequired(const XmlElement& element, const char* name, Value& out, Convert convert)
{
    // Asks for the report, so a missing attribute is named through the reporter before false comes
    // back.
    const char* text = element.GetAttribute(name, true);
    if (text == nullptr)
        return false;
    out = convert(text);
    return true;
}

} // namespace

float ReadXmlFloat(const char* text)
{
    // For example "1e39" parses as a finite double but exceeds FLT_MAX, so it reads as 0 rather
    // than becoming infinity in the cast.
    const double value = ParseLeadingDouble(text);
    // No infinity may reach layout or an int conversion.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return 0.0f;
    return static_cast<float>(value);
}

XmlElement XmlElement::MakeRoot(const XmlReporter& reporter, TiXmlElement* node)
{
    XmlElement handle;
    handle.node = node;
    handle.reporter = reporter;
    return handle;
}

XmlElement XmlElement::MakeChild(TiXmlElement* node, const XmlElement& parentHandle)
{
    XmlElement handle;
    handle.node = node;
    // Only the reporter is inherited; parent and tag stay empty for the caller to set.
    handle.reporter = parentHandle.reporter;
    return handle;
}

const char* XmlElement::GetAttribute(const char* name, bool report) const
{
    // A handle with no node yet has no attributes, so every read on it sees absence.
    const char* text = node != nullptr ? node->Attribute(name) : nullptr;
    if (text == nullptr && report)
        ReportError(std::string("Attribute \"") + name + "\" not found");
    return text;
}

bool XmlElement::HasAttribute(const char* name) const
{
    return GetAttribute(name, false) != nullptr;
}

std::string XmlElement::GetStringAttribute(const char* name, const std::string& defaultValue) const
{
    const char* text = GetAttribute(name, false);
    return text != nullptr ? std::string(text) : defaultValue;
}

const char* XmlElement::GetStringAttributeOr(const char* name, const char* defaultValue) const
{
    const char* text = GetAttribute(name, false);
    return text != nullptr ? text : defaultValue;
}

bool XmlElement::GetBoolAttribute(const char* name, bool defaultValue) const
{
    const char* text = GetAttribute(name, false);
    return text != nullptr ? IsOne(text) : defaultValue;
}

int XmlElement::GetIntAttribute(const char* name, int defaultValue) const
{
    const char* text = GetAttribute(name, false);
    return text != nullptr ? ParseLeadingInt(text) : defaultValue;
}

float XmlElement::GetFloatAttribute(const char* name, float defaultValue) const
{
    const char* text = GetAttribute(name, false);
    return text != nullptr ? ReadXmlFloat(text) : defaultValue;
}

Color XmlElement::GetColorAttribute(const Color& defaultValue) const
{
    uint32_t packed = defaultValue.Packed();
    // Example: "FF00FF00" gives alpha 255, red 0, green 255 and blue 0; text with no hex digit
    // leaves packed at the default's value.
    if (const char* text = GetAttribute("color", false))
        ScanHexLikeScanf(text, packed);
    // Built channel by channel: a top byte of 0 is alpha 0 here, not opaque.
    return Color(static_cast<int32_t>((packed >> 16) & 255), static_cast<int32_t>((packed >> 8) & 255),
                 static_cast<int32_t>(packed & 255), static_cast<int32_t>(packed >> 24));
}

bool XmlElement::ReadStringAttribute(const char* name, std::string& out) const
{
    return ReadRequired(*this, name, out, [](const char* text) { return std::string(text); });
}

bool XmlElement::ReadBoolAttribute(const char* name, bool& out) const
{
    return ReadRequired(*this, name, out, IsOne);
}

bool XmlElement::ReadFloatAttribute(const char* name, float& out) const
{
    return ReadRequired(*this, name, out, ReadXmlFloat);
}

bool XmlElement::ReadIntAttribute(const char* name, int& out) const
{
    return ReadRequired(*this, name, out, [](const char* text) { return ParseLeadingInt(text); });
}

void XmlElement::SetStringAttribute(const std::string& value, const char* name)
{
    // Creating first makes node non-null before the attribute is set.
    Create();
    node->SetAttribute(name, value.c_str());
}

void XmlElement::SetFloatAttribute(const char* name, float value)
{
    Create();
    node->SetAttribute(name, FormatG(value).c_str());
}

void XmlElement::SetIntAttribute(const char* name, int value)
{
    Create();
    node->SetAttribute(name, value);
}

void XmlElement::SetBoolAttribute(const char* name, bool value)
{
    Create();
    node->SetAttribute(name, value ? "1" : "0");
}

void XmlElement::SetTrueAttribute(const char* name)
{
    SetBoolAttribute(name, true);
}

void XmlElement::Create()
{
    if (node != nullptr)
        return;
    node = new TiXmlElement(tag.c_str());
    // The parent is built before linking, so the chain is created from the outermost unbuilt
    // ancestor down, and each new element goes after its parent's existing children.
    if (parent != nullptr) {
        parent->Create();
        parent->node->LinkEndChild(node);
    }
}

bool XmlElement::ReportError(const std::string& message) const
{
    // Without a report function the error is dropped and the answer is still false.
    if (reporter.report == nullptr)
        return false;
    return reporter.report(reporter.object, message, node);
}

std::string XmlElementPath(const TiXmlElement* node)
{
    std::vector<const TiXmlElement*> chain;
    // Climbs while the parent is an element; the document node above the root element is not one,
    // which ends the chain.
    for (const TiXmlElement* e = node; e != nullptr; e = e->Parent() != nullptr ? e->Parent()->ToElement() : nullptr)
        chain.push_back(e);
    std::string path;
    // Walks the chain outermost first, and name wins over id: an item with id 3 under a scene
    // named a gives scene("a")/item(id="3").
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->Value();
        if (const char* name = (*it)->Attribute("name"))
            path += std::string("(\"") + name + "\")";
        else if (const char* id = (*it)->Attribute("id"))
            path += std::string("(id=\"") + id + "\")";
    }
    return path;
}

} // namespace Tandry
