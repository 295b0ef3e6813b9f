/*
 * Both setters run inside the runtime's RunLogged, so every call is recorded under its op and
 * flags even when refused; a blit into a surface holding this clipper later reads the stored
 * window and list.
 */
#include "platform/ddraw/DDrawClipper.h"

#include "platform/ddraw/DDrawConstants.h"

namespace Platform {

HRESULT DDrawClipper::QueryInterface(REFIID iid, void** out)
{
    IDirectDrawClipper* self = this;
    return AnswerQuery(iid, out, 0, {{IID_IDirectDrawClipper, self}, {IID_IUnknown, self}});
}

HRESULT DDrawClipper::SetHWnd(uint32_t flags, HWND window)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetHWnd, 0, flags), [&]() -> HRESULT {
        if (flags != 0)
            return DDERR_INVALIDPARAMS;
        mWindow = window;
        return DD_OK;
    });
}

HRESULT DDrawClipper::SetClipList(const RECT* rects, uint32_t count, uint32_t flags)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetClipList, 0, flags), [&]() -> HRESULT {
        if (flags != 0 || (count > 0 && rects == nullptr))
            return DDERR_INVALIDPARAMS;
        // assign replaces the whole list, so a count of 0 empties it and lifts the cut; a null
        // rects pointer is accepted only with that zero count.
        mList.assign(rects, rects + count);
        return DD_OK;
    });
}

} // namespace Platform
