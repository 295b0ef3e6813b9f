// The readers of what a window manager leaves in the X server's properties,
// on replies laid out as Xlib hands them over: a check window and a list of
// supported atoms that are right, and the ways another client can get them
// wrong (the wrong type, items of another width, none, or more than one).
#include "platform/sdl/X11WindowGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::X11WindowGeometry;

// A type the readers never ask for (XA_CARDINAL).
constexpr unsigned long kCardinalType = 6;

X11WindowGeometry::PropertyReply Reply(unsigned long type, int format, const std::vector<unsigned long>& items)
{
    return {type, format, items.size(), reinterpret_cast<const unsigned char*>(items.data())};
}

TEST(X11WindowGeometry, AWindowIsNamedOnlyByOneThirtyTwoBitWindowItem)
{
    const std::vector<unsigned long> one = {0x400007};
    const std::vector<unsigned long> two = {0x400007, 0x400009};
    const std::vector<unsigned char> bytes = {7, 0, 0x40, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        X11WindowGeometry::PropertyReply reply;
        unsigned long named;
    } cases[] = {
        {"one window", Reply(X11WindowGeometry::kWindowType, 32, one), 0x400007},
        {"two windows", Reply(X11WindowGeometry::kWindowType, 32, two), 0},
        {"a cardinal", Reply(kCardinalType, 32, one), 0},
        {"a window in bytes", {X11WindowGeometry::kWindowType, 8, bytes.size(), bytes.data()}, 0},
        {"a window in shorts", {X11WindowGeometry::kWindowType, 16, 4, bytes.data()}, 0},
        {"no property", {0, 0, 0, nullptr}, 0},
        {"no data", {X11WindowGeometry::kWindowType, 32, 1, nullptr}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11WindowGeometry::NamedWindow(c.reply), c.named) << c.name;
}

TEST(X11WindowGeometry, AnAtomIsListedOnlyAmongThirtyTwoBitAtomItems)
{
    std::vector<unsigned long> many;
    for (unsigned long atom = 1000; atom < 5096; ++atom)
        many.push_back(atom);
    const std::vector<unsigned long> few = {300, 301, 302};
    const std::vector<unsigned char> bytes = {0x2D, 0x01, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        X11WindowGeometry::PropertyReply reply;
        unsigned long atom;
        bool listed;
    } cases[] = {
        {"first of a few", Reply(X11WindowGeometry::kAtomType, 32, few), 300, true},
        {"last of a few", Reply(X11WindowGeometry::kAtomType, 32, few), 302, true},
        {"not among a few", Reply(X11WindowGeometry::kAtomType, 32, few), 303, false},
        {"last of the most read", Reply(X11WindowGeometry::kAtomType, 32, many), 5095, true},
        {"cardinals", Reply(kCardinalType, 32, few), 301, false},
        {"atoms in bytes", {X11WindowGeometry::kAtomType, 8, bytes.size(), bytes.data()}, 301, false},
        {"atoms in shorts", {X11WindowGeometry::kAtomType, 16, 4, bytes.data()}, 301, false},
        {"an empty list", Reply(X11WindowGeometry::kAtomType, 32, {}), 0, false},
        {"no data", {X11WindowGeometry::kAtomType, 32, 3, nullptr}, 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11WindowGeometry::ListsAtom(c.reply, c.atom), c.listed) << c.name;
}

} // namespace
