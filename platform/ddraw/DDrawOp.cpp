/*
 * Maps each DDrawOp to a readable name for test messages and the call log. The switch lists every
 * enumerator of the enum, DirectDraw's and the Direct3D device's alike, so an enumerator added to
 * the enum without a case here gets "?".
 */
#include "platform/ddraw/DDrawOp.h"

namespace Platform {

const char* DDrawOpName(DDrawOp op)
{
    // The switch has no default label, so compilers that warn on unhandled enumerators point at
    // any case left out.
    switch (op) {
    // Each name is spelled as its enumerator, so a test message can be matched to the op by eye.
    case DDrawOp::DirectDrawCreate: return "DirectDrawCreate";
    case DDrawOp::DirectDrawCreateEx: return "DirectDrawCreateEx";
    case DDrawOp::QueryInterface: return "QueryInterface";
    case DDrawOp::SetCooperativeLevel: return "SetCooperativeLevel";
    case DDrawOp::SetDisplayMode: return "SetDisplayMode";
    case DDrawOp::CreateSurface: return "CreateSurface";
    case DDrawOp::CreateClipper: return "CreateClipper";
    case DDrawOp::SetHWnd: return "SetHWnd";
    case DDrawOp::SetClipList: return "SetClipList";
    case DDrawOp::SetClipper: return "SetClipper";
    case DDrawOp::GetAttachedSurface: return "GetAttachedSurface";
    case DDrawOp::GetMonitorFrequency: return "GetMonitorFrequency";
    case DDrawOp::Lock: return "Lock";
    case DDrawOp::Unlock: return "Unlock";
    case DDrawOp::Blt: return "Blt";
    case DDrawOp::Flip: return "Flip";
    case DDrawOp::SetColorKey: return "SetColorKey";
    case DDrawOp::CreatePalette: return "CreatePalette";
    case DDrawOp::SetPalette: return "SetPalette";
    case DDrawOp::FlipToGDISurface: return "FlipToGDISurface";
    case DDrawOp::GetDeviceIdentifier: return "GetDeviceIdentifier";
    case DDrawOp::GetAvailableVidMem: return "GetAvailableVidMem";
    case DDrawOp::GetDisplayMode: return "GetDisplayMode";
    // The Direct3D device's operations share this enum and this table with DirectDraw's.
    case DDrawOp::CreateDevice: return "CreateDevice";
    case DDrawOp::GetCaps: return "GetCaps";
    case DDrawOp::EnumTextureFormats: return "EnumTextureFormats";
    case DDrawOp::SetViewport: return "SetViewport";
    case DDrawOp::Clear: return "Clear";
    case DDrawOp::SetRenderTarget: return "SetRenderTarget";
    case DDrawOp::BeginScene: return "BeginScene";
    case DDrawOp::EndScene: return "EndScene";
    case DDrawOp::SetTexture: return "SetTexture";
    case DDrawOp::SetRenderState: return "SetRenderState";
    case DDrawOp::SetTextureStageState: return "SetTextureStageState";
    case DDrawOp::DrawPrimitive: return "DrawPrimitive";
    }
    // Reached only for a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

} // namespace Platform
