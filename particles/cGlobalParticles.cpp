/*
 * Keeps one cached prototype per effect name and runs clones of it, each paired with an optional
 * caller handle. Update steps the clones and releases the finished ones. Draw both paints them and
 * records where they were drawn, which GetChangedArea compares against.
 */
#include "particles/cGlobalParticles.h"

#include "particles/CreateParticles.h"
#include "particles/GlobalParticleRef.h"
#include "particles/ParticlePool.h"
#include "particles/ParticlesCommon.h"
#include "platform/particlelib/ParticleLibrary.h"

namespace Tandry {

void ReleaseParticleEntry(GlobalParticleEntry& entry)
{
    if (entry.handle != nullptr) {
        entry.handle->effect = nullptr;
        // A handle the caller owns survives with a null effect, so the caller can tell that its
        // effect has ended.
        if (entry.handle->managerOwned)
            delete entry.handle;
        entry.handle = nullptr;
    }
    delete entry.effect;
    entry.effect = nullptr;
}

cGlobalParticles::cGlobalParticles()
{
    // Effects left at exit give their particles back to the pool and their
    // emitters to the library, so both must be built first and outlive this.
    ParticlePool::Global();
    Platform::ParticleLibraryCallLog();
    mouseVisible = false;
    // Above the boards and panels of order 0 whenever they are added.
    zOrder = 1;
    // Drawn from the effects' particles alone.
    redrawsAroundChanges = true;
}

cGlobalParticles::~cGlobalParticles()
{
    ClearActive();
    ClearNamed();
}

cGlobalParticles& cGlobalParticles::Instance()
{
    static cGlobalParticles instance;
    return instance;
}

GlobalParticleRef* cGlobalParticles::Spawn(const std::string& name, bool managerOwned)
{
    // A failed load caches a null prototype too, so a missing name is not loaded again on every
    // Spawn.
    auto it = mPrototypes.find(name);
    if (it == mPrototypes.end())
        it = mPrototypes.emplace(name, CreateParticles(name)).first;
    if (it->second == nullptr)
        return nullptr;
    ParticlesCommon* effect = CloneParticles(it->second);
    auto* handle = new GlobalParticleRef(effect, managerOwned);
    mRunning.push_back({handle, effect});
    return handle;
}

void cGlobalParticles::Update()
{
    if (!enabled)
        return;
    // Walks backwards; erase returns the element after the removed one, and the next --it steps
    // back to the one before it.
    for (auto it = mRunning.end(); it != mRunning.begin();) {
        --it;
        if (it->effect == nullptr)
            continue;
        // A frozen effect is not advanced, but it is still checked for having finished.
        if (it->handle == nullptr || !it->handle->frozen)
            it->effect->Update(0.01f);
        if (it->effect->IsFinished()) {
            ReleaseParticleEntry(*it);
            it = mRunning.erase(it);
        }
    }
    // Marked dirty after every enabled update, even when nothing ran.
    dirty = true;
}

void cGlobalParticles::Draw(Graphics* g)
{
    DrawEffects(g);
    // DrawEffects runs a second time, inside MeasureDrawing, to record the extent that was just
    // drawn.
    mDrawn = MeasureDrawing(width, height, [this](Graphics* where) { DrawEffects(where); });
}

bool cGlobalParticles::GetChangedArea(Rect* area)
{
    // Measures the current drawing the same way and compares it with the extent stored at the last
    // Draw.
    return ChangedBetween(mDrawn, MeasureDrawing(width, height, [this](Graphics* where) { DrawEffects(where); }),
                          area);
}

void cGlobalParticles::DrawEffects(Graphics* g)
{
    for (const GlobalParticleEntry& entry : mRunning) {
        // Finished effects stay listed until the next Update releases them, so they are skipped
        // here.
        if (entry.effect == nullptr || entry.effect->IsFinished())
            continue;
        if (entry.handle == nullptr || !entry.handle->hidden)
            entry.effect->Draw(g);
    }
}

void cGlobalParticles::ClearActive()
{
    for (GlobalParticleEntry& entry : mRunning)
        ReleaseParticleEntry(entry);
    mRunning.clear();
}

void cGlobalParticles::ClearNamed()
{
    // Prototypes that failed to load are null, and deleting them does nothing.
    for (auto& [name, prototype] : mPrototypes)
        delete prototype;
    mPrototypes.clear();
}

void cGlobalParticles::ForgetHandle(const GlobalParticleRef* handle)
{
    for (GlobalParticleEntry& entry : mRunning) {
        // Only the handle is dropped; the effect keeps running and is still released when it
        // finishes.
        if (entry.handle == handle)
            entry.handle = nullptr;
    }
}

void cGlobalParticles::ResetForTests()
{
    ClearActive();
    ClearNamed();
    enabled = true;
}

} // namespace Tandry
