// TinyXML's parser, its destructor and printer, and the quest loaders all
// recurse once per element level, so a document nested deep enough overflows
// the stack. Scene files and saved state are checked with this scan first.
#pragma once

namespace Tandry {

// The deepest a document read by the quest engine may nest its elements.
constexpr int kMaxXmlNesting = 256;

// True when start tags nest deeper than limit levels. A linear scan of start
// and end tags that skips comments, declarations and quoted attribute values;
// it may count more than a parser would, never fewer.
bool XmlNestsDeeperThan(const char* text, int limit);

} // namespace Tandry
