// Action groups find their children and references by name, so a group that
// names itself, directly or through other groups, would expand without end,
// and a chain of groups each naming the next twice would expand 2^n times.
// Every expansion through a name (making a runtime child, resolving a
// reference for hints) goes through this guard: a name already on the path
// of the current expansion, one past the outermost call's budget, or one
// past the greatest depth counts as a name that is not registered. Each such
// name is named once per scene on the debug output.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace Tandry {

class QstExpansionPath {
public:
    // Expansions allowed from the moment the path was last empty.
    static constexpr int kBudget = 10000;
    // The longest path; deeper chains would only exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // Enters name for the life of the scope when the guard allows it.
    class Scope {
    public:
        Scope(QstExpansionPath& path, const std::string& name) : mPath(path), mEntered(path.Enter(name)) {}
        ~Scope()
        {
            if (mEntered)
                mPath.Leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool Entered() const { return mEntered; }

    private:
        QstExpansionPath& mPath;
        bool mEntered;
    };

    bool Enter(const std::string& name);
    void Leave();

private:
    void Refuse(const std::string& name, const char* why);

    std::vector<std::string> mPath;
    int mSpent = 0;
    std::set<std::string> mReported;
};

} // namespace Tandry
