/*
 * IniDocument for narrow and wide characters: mSections owns the sections in file order,
 * mSectionsByName finds them by name, and each section's entries come from the shared mEntries
 * pool, with its keys also held in its own index. Loading clears the document and feeds the bytes
 * through IniGrammar; saving writes text and encodes it. A Cursor holds a section index, an entry
 * index and the entry's pointer, and IsValid accepts it only while all three still agree. Adding
 * or erasing a section changes both the list and the name map, and a key entry both the entry list
 * and the key index.
 */
#include "resources/ini/IniDocument.h"

#include "resources/ini/IniGrammar.h"
#include "resources/ini/IniWriter.h"

#include "platform/debug/DebugOutput.h"

#include <utility>

namespace Tandry {

namespace {

template <typename Char>
std::basic_string<Char> DefaultLineEnding()
{
    // CR LF: the ending a new document starts with, and the one Clear restores.
    return {Char('\r'), Char('\n')};
}

} // namespace

template <typename Char>
IniDocument<Char>::IniDocument() : mLineEnding(DefaultLineEnding<Char>())
{
}

template <typename Char>
void IniDocument<Char>::Clear()
{
    mSectionsByName.clear();
    mSections.clear();
    mEntries.Clear();
    mLineEnding = DefaultLineEnding<Char>();
}

template <typename Char>
void IniDocument<Char>::LoadBytes(const void* data, size_t size, IniDocument& doc)
{
    // Clearing first makes a load replace the document rather than add to it.
    doc.Clear();
    IniGrammar<Char> grammar(doc);
    grammar.FeedBytes(static_cast<const uint8_t*>(data), size);
    grammar.Finish();
}

template <typename Char>
std::string IniDocument<Char>::SaveBytes(const IniDocument& doc)
{
    return EncodeIniText(WriteIniText(doc));
}

template <typename Char>
bool IniDocument<Char>::IsValid(const Cursor& cursor) const
{
    // A cursor from another document, an end cursor (kind None), or one whose section index is out
    // of range is refused.
    if (cursor.mDoc != this || cursor.mKind == IniKind::None || cursor.mSectionIndex < 0 ||
        size_t(cursor.mSectionIndex) >= mSections.size())
        return false;
    const Section& section = *mSections[size_t(cursor.mSectionIndex)];
    // Entry index -1 stands on the section's header.
    if (cursor.mEntryIndex < 0)
        return cursor.mEntry == &section.header;
    // The stored pointer must still be the entry at that index, so a cursor whose index now names
    // a different entry after an insert or erase is refused.
    return size_t(cursor.mEntryIndex) < section.entries.size() &&
           cursor.mEntry == section.entries[size_t(cursor.mEntryIndex)];
}

template <typename Char>
auto IniDocument<Char>::Begin(int mask) -> Cursor
{
    if (mSections.empty())
        return End();
    // Starts on the first section's header, entry -1.
    return Cursor(this, 0, -1, mask);
}

template <typename Char>
auto IniDocument<Char>::End() -> Cursor
{
    return Cursor();
}

template <typename Char>
auto IniDocument<Char>::NotFound() -> Cursor
{
    Cursor cursor;
    cursor.mSectionIndex = -1;
    cursor.mEntryIndex = -1;
    // Lookups return this on failure, and callers compare their results to NotFound() with ==.
    return cursor;
}

template <typename Char>
auto IniDocument<Char>::AppendSection(String name) -> Section*
{
    const auto hint = mSectionsByName.lower_bound(name);
    // lower_bound gives the first key not less than name; if name is not less than it either, they
    // are equal, and the duplicate gives null. The same position serves as the insert hint.
    if (hint != mSectionsByName.end() && !mSectionsByName.key_comp()(name, hint->first))
        return nullptr;
    auto section = std::make_unique<Section>();
    section->header.kind = IniKind::Section;
    section->header.key = std::move(name);
    Section* added = section.get();
    mSections.push_back(std::move(section));
    // The map holds a pointer to the Section itself, which stays put when mSections grows or is
    // reordered, since only the unique_ptrs move.
    mSectionsByName.emplace_hint(hint, added->header.key, added);
    return added;
}

template <typename Char>
auto IniDocument<Char>::InsertEntry(Section& section, size_t index, int kind, String key, String value,
                                    int flags) -> Entry*
{
    Entry* entry = mEntries.Take();
    entry->kind = kind;
    entry->key = std::move(key);
    entry->value = std::move(value);
    entry->flags = flags;
    // Adding to the index is also the test for a name the section holds.
    if (kind == IniKind::Key && !section.keys.Add(entry)) {
        // The key name was already there: the entry goes back to the pool, and null says nothing
        // was added.
        mEntries.Give(entry);
        return nullptr;
    }
    if (section.entries.empty())
        section.entries.reserve(16);
    // An index equal to the size appends.
    section.entries.insert(section.entries.begin() + std::ptrdiff_t(index), entry);
    return entry;
}

template <typename Char>
void IniDocument<Char>::ReleaseEntry(Section& section, Entry* entry)
{
    // Only keys are in the index; entries of other kinds only go back to the pool.
    if (entry->kind == IniKind::Key)
        section.keys.Remove(entry);
    mEntries.Give(entry);
}

template <typename Char>
auto IniDocument<Char>::AppendEntry(Section& section, int kind, String key, String value, int flags) -> Entry*
{
    return InsertEntry(section, section.entries.size(), kind, std::move(key), std::move(value), flags);
}

template <typename Char>
auto IniDocument<Char>::FindSection(const String& name) -> Cursor
{
    const auto found = mSectionsByName.find(name);
    if (found == mSectionsByName.end())
        return NotFound();
    // The map gives the Section's pointer, but a cursor needs its position, so the list is
    // searched one section at a time.
    for (size_t i = 0; i < mSections.size(); ++i) {
        if (mSections[i].get() == found->second)
            return Cursor(this, int(i), -1, Cursor::kDefaultMask);
    }
    return NotFound();
}

template <typename Char>
auto IniDocument<Char>::AddSection(const String& name, const Cursor& position) -> Cursor
{
    const Cursor existing = FindSection(name);
    // An existing section is returned where it stands, and position is ignored.
    if (!(existing == NotFound()))
        return existing;
    AppendSection(name);
    size_t index = mSections.size() - 1;
    // The new section moves to just after position's section. Example: three sections and position
    // on section 0; the new one is appended as index 3, then moved to index 1. With position on
    // the last section, or not valid (End), it stays last.
    if (IsValid(position) && size_t(position.mSectionIndex) + 1 < mSections.size()) {
        const size_t target = size_t(position.mSectionIndex) + 1;
        auto added = std::move(mSections.back());
        mSections.pop_back();
        mSections.insert(mSections.begin() + std::ptrdiff_t(target), std::move(added));
        index = target;
    }
    return Cursor(this, int(index), -1, Cursor::kDefaultMask);
}

template <typename Char>
auto IniDocument<Char>::FindOrAddSection(const String& name) -> Cursor
{
    // End is never valid, so a new section goes last.
    return AddSection(name, End());
}

template <typename Char>
auto IniDocument<Char>::FindKey(const String& section, const String& key) -> Cursor
{
    return FindKeyInSection(FindSection(section), key);
}

template <typename Char>
auto IniDocument<Char>::FindKeyInSection(const Cursor& section, const String& key) -> Cursor
{
    if (!IsValid(section))
        return NotFound();
    const Section& sec = *mSections[size_t(section.mSectionIndex)];
    const Entry* found = sec.keys.Find(key);
    if (!found)
        return NotFound();
    for (size_t i = 0; i < sec.entries.size(); ++i) {
        if (sec.entries[i] == found)
            return Cursor(this, section.mSectionIndex, int(i), Cursor::kDefaultMask);
    }
    return NotFound();
}

template <typename Char>
auto IniDocument<Char>::FindOrAddKey(const Cursor& section, const String& key) -> Cursor
{
    // A new key gets an empty value; an existing key keeps its value.
    return AddKey(section, key, String(), End());
}

template <typename Char>
auto IniDocument<Char>::AddKey(const Cursor& section, const String& key, const String& value,
                               const Cursor& position) -> Cursor
{
    if (!IsValid(section))
        return NotFound();
    // The grammar ends a key name at '=' and starts a section at a leading
    // '[', escaped or not, so such a key would come back as something else.
    if (key.find(Char('=')) != String::npos || (!key.empty() && key[0] == Char('['))) {
        Platform::OutputDebugText("IniDocument: refused a key name holding '=' or starting with '['\n");
        return NotFound();
    }
    const Cursor existing = FindKeyInSection(section, key);
    // An existing key is returned as it is: its value is not overwritten.
    if (!(existing == NotFound()))
        return existing;

    Section& sec = *mSections[size_t(section.mSectionIndex)];
    size_t index = sec.entries.size();
    if (IsValid(position) && position.mSectionIndex == section.mSectionIndex)
        index = size_t(position.mEntryIndex + 1);
    InsertEntry(sec, index, IniKind::Key, key, value, 0);
    return Cursor(this, section.mSectionIndex, int(index), Cursor::kDefaultMask);
}

template <typename Char>
bool IniDocument<Char>::HasKey(const String& section, const String& key) const
{
    const auto found = mSectionsByName.find(section);
    return found != mSectionsByName.end() && found->second->keys.Find(key) != nullptr;
}

template <typename Char>
auto IniDocument<Char>::Erase(const Cursor& cursor) -> Cursor
{
    if (!IsValid(cursor))
        return NotFound();
    const size_t si = size_t(cursor.mSectionIndex);
    Cursor result = cursor;

    // The cursor stands on a header, so the whole section goes.
    if (cursor.mEntryIndex < 0) {
        Section& section = *mSections[si];
        for (Entry* entry : section.entries)
            ReleaseEntry(section, entry);
        // The map entry is erased before the list entry, because the key passed here belongs to
        // the Section that the list erase destroys.
        mSectionsByName.erase(section.header.key);
        mSections.erase(mSections.begin() + std::ptrdiff_t(si));
        // Continue as a step from the removed section's end would have.
        if (si < mSections.size() && !(cursor.mMask & IniKind::WithinSection))
            result.StandOn(int(si), -1);
        else
            result.BecomeEnd();
    } else {
        Section& section = *mSections[si];
        const size_t ei = size_t(cursor.mEntryIndex);
        // The entry is given back before its slot is erased, while the vector still holds its
        // pointer.
        ReleaseEntry(section, section.entries[ei]);
        section.entries.erase(section.entries.begin() + std::ptrdiff_t(ei));
        // The next entry has slid into index ei; past the last entry the cursor goes on to the
        // next section.
        if (ei < section.entries.size()) {
            result.StandOn(int(si), int(ei));
        } else {
            result.GoToNextSection();
        }
    }
    // If the mask does not accept the landing place's kind, Next steps past it, so the result
    // stands where iteration would.
    if (result.mKind != IniKind::None && !(result.mKind & result.mMask))
        result.Next();
    return result;
}

// The member definitions live only here, so only char and wchar_t documents link.
template class IniDocument<char>;
template class IniDocument<wchar_t>;

} // namespace Tandry
