/*
 * Tracks the chain of action names being expanded. Each successful Enter must be matched by one
 * Leave. A name already on the path is refused, and so is any name once the budget or the depth
 * limit is reached.
 */
#include "game/quest/scene/QstExpansionPath.h"

#include "platform/debug/DebugOutput.h"
#include "util/Format.h"

#include <algorithm>

namespace Tandry {

bool QstExpansionPath::Enter(const std::string& name)
{
    // The budget restarts with each outermost Enter.
    if (mPath.empty())
        mSpent = 0;
    if (std::find(mPath.begin(), mPath.end(), name) != mPath.end()) {
        Refuse(name, "refers to itself");
        return false;
    }
    if (mSpent >= kBudget || static_cast<int>(mPath.size()) >= kMaxDepth) {
        Refuse(name, "expands into too many actions");
        return false;
    }
    ++mSpent;
    mPath.push_back(name);
    return true;
}

void QstExpansionPath::Leave()
{
    mPath.pop_back();
}

void QstExpansionPath::Refuse(const std::string& name, const char* why)
{
    // Each refused name is reported only once for the life of this path.
    if (mReported.insert(name).second)
        Platform::OutputDebugStringA(
            FormatString("Action \"%s\" %s; it is left out\n", name.c_str(), why).c_str());
}

} // namespace Tandry
