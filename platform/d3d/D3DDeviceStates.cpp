/*
 * Stores the device's render and texture-stage states and seeds them with their starting values.
 * Find and Keep send each state number to a fixed array slot when it is below the array's size,
 * and to an overflow map otherwise, so a read and a write of the same number always meet in the
 * same place. The constructor seeds render states through SetRender but stage states straight
 * through Keep, so SetStage's addressing rule plays no part in seeding.
 */
#include "platform/d3d/D3DDeviceStates.h"

#include "platform/d3d/D3DConstants.h"

#include <utility>

namespace Platform {
namespace {

template <size_t N>
uint32_t Find(const std::array<uint32_t, N>& known, const std::unordered_map<uint32_t, uint32_t>& other,
              uint32_t state)
{
    if (state < N)
        return known[state];
    const auto it = other.find(state);
    // The lookup never inserts, so a number never set reads 0; render state 300 with nothing
    // stored falls past the 256 slots into the map and gives 0.
    return it != other.end() ? it->second : 0;
}

template <size_t N>
void Keep(std::array<uint32_t, N>& known, std::unordered_map<uint32_t, uint32_t>& other, uint32_t state,
          uint32_t value)
{
    if (state < N)
        known[state] = value;
    else
        other[state] = value;
}

} // namespace

D3DDeviceStates::D3DDeviceStates()
{
    const std::pair<uint32_t, uint32_t> render[] = {
        {D3DRENDERSTATE_ZENABLE, 0},          {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD}, {D3DRENDERSTATE_ZWRITEENABLE, 1},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE}, {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
        {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW}, {D3DRENDERSTATE_DITHERENABLE, 0},
        {D3DRENDERSTATE_ALPHABLENDENABLE, 0},  {D3DRENDERSTATE_SPECULARENABLE, 0},
        {D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFFu}, {D3DRENDERSTATE_LIGHTING, 1},
    };
    for (const auto& [state, value] : render)
        SetRender(state, value);
    // Stage 0 modulates its texture with the current colour and takes its alpha from the texture,
    // while stages 1 to 7 start disabled; each stage's coordinate index is its own number, so
    // stage 3 reads coordinate set 3.
    for (uint32_t stage = 0; stage < kStages; ++stage) {
        const bool first = stage == 0;
        const std::pair<uint32_t, uint32_t> states[] = {
            {D3DTSS_COLOROP, first ? D3DTOP_MODULATE : D3DTOP_DISABLE},
            {D3DTSS_COLORARG1, D3DTA_TEXTURE},
            {D3DTSS_COLORARG2, D3DTA_CURRENT},
            {D3DTSS_ALPHAOP, first ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE},
            {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
            {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
            {D3DTSS_TEXCOORDINDEX, stage},
            {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
            {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},
            {D3DTSS_ADDRESS, D3DTADDRESS_WRAP},
            {D3DTSS_BORDERCOLOR, 0},
            {D3DTSS_MAGFILTER, D3DTFG_POINT},
            {D3DTSS_MINFILTER, D3DTFN_POINT},
            {D3DTSS_MIPFILTER, D3DTFP_NONE},
        };
        for (const auto& [state, value] : states)
            Keep(mStages[stage], mOtherStages[stage], state, value);
    }
}

uint32_t D3DDeviceStates::Render(uint32_t state) const { return Find(mRender, mOtherRender, state); }

void D3DDeviceStates::SetRender(uint32_t state, uint32_t value) { Keep(mRender, mOtherRender, state, value); }

uint32_t D3DDeviceStates::Stage(uint32_t stage, uint32_t state) const
{
    return Find(mStages[stage], mOtherStages[stage], state);
}

void D3DDeviceStates::SetStage(uint32_t stage, uint32_t state, uint32_t value)
{
    // The combined value is also stored under its own number, so reading D3DTSS_ADDRESS returns
    // the last value set through it, even after a later ADDRESSU write changes only U.
    Keep(mStages[stage], mOtherStages[stage], state, value);
    // The combined addressing state sets both directions.
    if (state == D3DTSS_ADDRESS) {
        Keep(mStages[stage], mOtherStages[stage], D3DTSS_ADDRESSU, value);
        Keep(mStages[stage], mOtherStages[stage], D3DTSS_ADDRESSV, value);
    }
}

} // namespace Platform
