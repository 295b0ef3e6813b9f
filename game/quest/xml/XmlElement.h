// The handle every quest loader and saver reads and writes XML through: one
// TinyXML element plus the error reporter of whoever is loading, so that a
// missing required attribute is reported once, with the element's place in
// its document, and the loader only returns false. For writing, an element is
// created on the first attribute written into it, with any missing ancestors.
#pragma once

#include "graphics/types/Color.h"

#include <string>

class TiXmlElement;

namespace Tandry {

// Who hears about errors: called with the object, the message and the
// element (null when the error belongs to no element). Always answers false.
struct XmlReporter {
    void* object = nullptr;
    bool (*report)(void* object, const std::string& message, const TiXmlElement* node) = nullptr;
};

class XmlElement {
public:
    static XmlElement MakeRoot(const XmlReporter& reporter, TiXmlElement* node);
    // The node may be null: a handle for an element still to be written, whose
    // caller then sets parent and tag.
    static XmlElement MakeChild(TiXmlElement* node, const XmlElement& parentHandle);

    // The raw text, or null when absent (reported when report is set).
    const char* GetAttribute(const char* name, bool report) const;
    bool HasAttribute(const char* name) const;
    std::string GetStringAttribute(const char* name, const std::string& defaultValue) const;
    // Callers pass "???" to tell an absent attribute from an empty one.
    const char* GetStringAttributeOr(const char* name, const char* defaultValue) const;
    // Only the text "1" is true.
    bool GetBoolAttribute(const char* name, bool defaultValue) const;
    // atoi's reading, saturated to the int range.
    int GetIntAttribute(const char* name, int defaultValue) const;
    // atof's reading in the C locale; a value that is no finite float reads as 0.
    float GetFloatAttribute(const char* name, float defaultValue) const;
    // Attribute "color" scanned as sscanf's "%X" into 0xAARRGGBB over the
    // packed default; the default when it holds no hex digit.
    Color GetColorAttribute(const Color& defaultValue) const;

    // Required attributes: false, a report and the out value unchanged when absent.
    bool ReadStringAttribute(const char* name, std::string& out) const;
    bool ReadBoolAttribute(const char* name, bool& out) const;
    bool ReadFloatAttribute(const char* name, float& out) const;
    bool ReadIntAttribute(const char* name, int& out) const;

    // Each creates the element first; an attribute of the same name is replaced.
    void SetStringAttribute(const std::string& value, const char* name);
    void SetFloatAttribute(const char* name, float value);
    void SetIntAttribute(const char* name, int value);
    void SetBoolAttribute(const char* name, bool value);
    void SetTrueAttribute(const char* name);

    // Makes the element (and its parents' elements) when it does not exist
    // yet and links it as the last child of its parent's. Without a parent
    // the element is linked nowhere: its creator links it or deletes it.
    void Create();

    // The reporter's answer (false).
    bool ReportError(const std::string& message) const;

    // Null for an element still to be written.
    TiXmlElement* node = nullptr;
    XmlReporter reporter;
    // For an element to be written: the handle it goes under, by address, so
    // the parent handle must outlive this one while attributes are written.
    XmlElement* parent = nullptr;
    std::string tag;
};

// atof's reading in the C locale, narrowed to float; a value that is no
// finite float ("inf", "nan", an overflow) reads as 0.
float ReadXmlFloat(const char* text);

// Where an element stands: tags from the outermost element down, each with
// ("name") or (id="id") when it has one, joined by '/'. Empty for null.
std::string XmlElementPath(const TiXmlElement* node);

} // namespace Tandry
