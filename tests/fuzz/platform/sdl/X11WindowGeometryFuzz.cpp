// Window properties as another client may leave them on the X server for
// the window service to read (the window manager's check window, the list
// of what it supports): any type, format and item count, the items laid out
// as Xlib hands them over (bytes, shorts, or a long per 32-bit item, in a
// buffer of exactly that size). A reply names a window only when it is one
// 32-bit WINDOW item, and lists an atom only when it is a 32-bit ATOM list
// that holds it.
#include "platform/sdl/X11WindowGeometry.h"

#include "tests/fuzz/FuzzBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Platform::X11WindowGeometry;

// The property types the readers ask for, none, and one they never ask for (XA_CARDINAL).
constexpr unsigned long kTypes[] = {X11WindowGeometry::kWindowType, X11WindowGeometry::kAtomType, 0, 6};
constexpr int kFormats[] = {32, 8, 16, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    while (!bytes.Empty()) {
        const uint8_t typeByte = bytes.Byte();
        const uint8_t formatByte = bytes.Byte();
        const bool noData = bytes.Bool();
        X11WindowGeometry::PropertyReply reply;
        reply.type = typeByte < 16 ? kTypes[typeByte % 4] : typeByte;
        reply.format = formatByte < 16 ? kFormats[formatByte % 4] : formatByte;
        reply.count = bytes.Byte();
        const unsigned long wanted = static_cast<unsigned long>(bytes.Range(0, 65535));

        // The items, each in the width Xlib gives its format; a format Xlib
        // does not know comes with bytes.
        const size_t width = reply.format == 32 ? sizeof(unsigned long) : reply.format == 16 ? sizeof(short) : 1;
        std::vector<unsigned char> items(reply.count * width);
        std::vector<unsigned long> values(reply.count);
        for (unsigned long i = 0; i < reply.count; ++i) {
            values[i] = static_cast<unsigned long>(bytes.Range(0, 65535));
            if (reply.format == 32)
                std::memcpy(items.data() + i * width, &values[i], width);
            else
                items[i * width] = static_cast<unsigned char>(values[i]);
        }
        // Xlib hands over no data for a property that is not there.
        reply.data = reply.count == 0 && noData ? nullptr : items.data();

        const bool items32 = reply.format == 32 && reply.data != nullptr;
        const unsigned long named = X11WindowGeometry::NamedWindow(reply);
        const bool oneWindow = reply.type == X11WindowGeometry::kWindowType && items32 && reply.count == 1;
        FuzzCheck(named == (oneWindow ? values[0] : 0));

        bool held = false;
        for (const unsigned long value : values)
            held = held || value == wanted;
        const bool atoms = reply.type == X11WindowGeometry::kAtomType && items32;
        FuzzCheck(X11WindowGeometry::ListsAtom(reply, wanted) == (atoms && held));
    }
    return 0;
}
