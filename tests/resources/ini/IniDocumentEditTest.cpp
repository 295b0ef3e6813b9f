// Random edits of a document (sections and keys added at positions, entries
// and sections erased, names clashing in every ASCII case) checked against a
// plain model of the document after every step: the order of everything and
// the answer of every lookup. Many keys in one section and many erasures
// reach the index's growth and the reuse of erased entries.
#include "resources/ini/IniDocument.h"

#include "resources/ini/IniDocumentDump.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Doc = Tandry::NarrowIniDocument;
using Lines = std::vector<std::string>;

// Lowers only ASCII 'A' to 'Z' and leaves other bytes alone, so "N3X" becomes "n3x". The model's
// lookups therefore ignore ASCII case only.
std::string Folded(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

// When key is false the entry is a comment; its full text sits in name and value stays empty.
struct ModelEntry {
    bool key = true;
    std::string name;
    std::string value;
};

struct ModelSection {
    std::string name;
    std::vector<ModelEntry> entries;
};

struct Model {
    std::vector<ModelSection> sections;

    // Returns the first section whose name matches regardless of ASCII case, or -1. The test only
    // inserts names not yet found, so a match is unique.
    int FindSection(const std::string& name) const
    {
        for (size_t i = 0; i < sections.size(); ++i) {
            if (Folded(sections[i].name) == Folded(name))
                return int(i);
        }
        return -1;
    }

    // Comments are skipped, so a comment whose text equals the name is never returned. The index
    // counts comments, like the document's GetEntryIndex.
    static int FindKey(const ModelSection& section, const std::string& name)
    {
        for (size_t i = 0; i < section.entries.size(); ++i) {
            if (section.entries[i].key && Folded(section.entries[i].name) == Folded(name))
                return int(i);
        }
        return -1;
    }

    // Writes the same line forms as IniTest::Dump, so the two lists can be compared directly.
    Lines Dump() const
    {
        Lines lines;
        for (const ModelSection& section : sections) {
            lines.push_back("[" + section.name + "]");
            for (const ModelEntry& entry : section.entries)
                lines.push_back(entry.key ? "k" + entry.name + "=" + entry.value : "c" + entry.name);
        }
        return lines;
    }
};

// Few distinct names, each in random case; now and then a long one.
std::string RandomName(std::mt19937& rng, int distinct)
{
    // With distinct 12, a name is one of "n0" to "n11". One name in eight gets 20 'x' appended.
    // Each lowercase letter is then uppercased with even odds, so "n7" may come out as "N7".
    std::string name = "n" + std::to_string(rng() % unsigned(distinct));
    if (rng() % 8 == 0)
        name += std::string(20, 'x');
    for (char& c : name) {
        if (rng() % 2 && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return name;
}

// A document of comments and keys in a few sections, read by the grammar, so
// that the edits start from entries it made.
std::string RandomStartText(std::mt19937& rng, Model& model)
{
    std::string text;
    for (int s = 0; s < 3; ++s) {
        const std::string section = "S" + std::to_string(s);
        text += "[" + section + "]\n";
        model.sections.push_back({section, {}});
        // Zero to five lines per section, about a quarter of them comments.
        for (int i = int(rng() % 6); i > 0; --i) {
            if (rng() % 4 == 0) {
                const std::string comment = "; note" + std::to_string(rng() % 100);
                text += comment + "\n";
                model.sections.back().entries.push_back({false, comment, ""});
                continue;
            }
            const std::string name = RandomName(rng, 10);
            const std::string value = std::to_string(rng() % 1000);
            text += name + "=" + value + "\n";
            // A later key whose name differs only in case is dropped from the model, as the
            // grammar keeps the first.
            if (Model::FindKey(model.sections.back(), name) < 0)
                model.sections.back().entries.push_back({true, name, value});
        }
    }
    return text;
}

// For every section and every number, checks the short and the long spelling, which fold to
// different keys. HasKey, FindKey's index counted with comments, and the value must all agree with
// the model.
void ExpectSameLookups(Doc& doc, const Model& model, int distinct, const std::string& step)
{
    for (const ModelSection& section : model.sections) {
        for (int n = 0; n < distinct; ++n) {
            for (const std::string& name : {"n" + std::to_string(n), "N" + std::to_string(n) + std::string(20, 'X')}) {
                const int at = Model::FindKey(section, name);
                const Doc::Cursor found = doc.FindKey(section.name, name);
                ASSERT_EQ(doc.HasKey(section.name, name), at >= 0) << step << " " << section.name << "/" << name;
                if (at < 0) {
                    ASSERT_TRUE(found == Doc::NotFound()) << step << " " << section.name << "/" << name;
                } else {
                    ASSERT_EQ(found.GetEntryIndex(), at) << step << " " << section.name << "/" << name;
                    ASSERT_EQ(found.GetValue(), section.entries[size_t(at)].value) << step;
                }
            }
        }
    }
}

TEST(IniDocumentEdits, RandomEditsKeepOrderAndLookupsOfAPlainModel)
{
    // A fixed seed makes every failure reproducible.
    std::mt19937 rng(8080);
    for (int round = 0; round < 30; ++round) {
        Model model;
        Doc doc;
        IniTest::LoadText(doc, RandomStartText(rng, model));
        ASSERT_EQ(IniTest::Dump(doc), model.Dump()) << "round " << round << " start";
        // Rounds with many names fill one section far past the index's first size.
        const int distinct = round % 3 == 0 ? 400 : 12;
        for (int step = 0; step < 300; ++step) {
            const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
            // 0 adds a section, 1 to 5 add a key and 6 to 9 erase. Once all sections are gone,
            // only 0 can do anything.
            const unsigned op = rng() % 10;
            if (op == 0) {
                const std::string name = "S" + std::to_string(rng() % 6);
                // With 3 sections, after is -1 to 2. At -1 the section goes to the end; otherwise
                // it follows section after and that section's entries.
                const int after = model.sections.empty() ? -1 : int(rng() % (model.sections.size() + 1)) - 1;
                const Doc::Cursor position = after < 0 ? Doc::End() : doc.FindSection(model.sections[size_t(after)].name);
                doc.AddSection(name, position);
                // Adding an existing name must leave the document unchanged, since the model stays
                // unchanged.
                if (model.FindSection(name) < 0) {
                    const size_t at = after < 0 ? model.sections.size() : size_t(after) + 1;
                    model.sections.insert(model.sections.begin() + std::ptrdiff_t(at), ModelSection{name, {}});
                }
            } else if (op <= 5 && !model.sections.empty()) {
                ModelSection& section = model.sections[rng() % model.sections.size()];
                const std::string name = RandomName(rng, distinct);
                const std::string value = "v" + std::to_string(step);
                // -2: at the end; -1: first, after the section itself; else after that entry.
                const int after = int(rng() % (section.entries.size() + 2)) - 2;
                const Doc::Cursor sectionCursor = doc.FindSection(section.name);
                Doc::Cursor position = Doc::End();
                if (after == -1) {
                    position = sectionCursor;
                } else if (after >= 0) {
                    position = sectionCursor;
                    // The mask limits Next to this section's keys and comments. After the section
                    // cursor, after+1 steps land on entry after.
                    position.SetMask(Tandry::IniKind::Key | Tandry::IniKind::Comment | Tandry::IniKind::WithinSection);
                    for (int i = 0; i <= after; ++i)
                        position.Next();
                }
                doc.AddKey(sectionCursor, name, value, position);
                // A name already present leaves the model as it was, so AddKey must neither add a
                // duplicate nor change the old value.
                if (Model::FindKey(section, name) < 0) {
                    const size_t at = after == -2 ? section.entries.size() : size_t(after + 1);
                    section.entries.insert(section.entries.begin() + std::ptrdiff_t(at), ModelEntry{true, name, value});
                }
            } else if (!model.sections.empty()) {
                const size_t s = rng() % model.sections.size();
                ModelSection& section = model.sections[s];
                Doc::Cursor cursor = doc.FindSection(section.name);
                // Sections go rarely, so that keys pile up.
                if (section.entries.empty() || rng() % 16 == 0) {
                    doc.Erase(cursor);
                    model.sections.erase(model.sections.begin() + std::ptrdiff_t(s));
                } else {
                    const size_t e = rng() % section.entries.size();
                    // e+1 steps from the section cursor reach entry e.
                    for (size_t i = 0; i <= e; ++i)
                        cursor.Next();
                    doc.Erase(cursor);
                    section.entries.erase(section.entries.begin() + std::ptrdiff_t(e));
                }
            }
            ASSERT_EQ(IniTest::Dump(doc), model.Dump()) << where;
            // Every name every few steps: a lookup broken by an erasure stays broken.
            if (step % 8 == 0)
                ExpectSameLookups(doc, model, distinct, where);
            // An ASSERT inside ExpectSameLookups only returns from that helper, so the test stops
            // here instead.
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
