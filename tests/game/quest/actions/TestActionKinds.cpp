// The test program's side of the action-kind seam: the game's scene loader
// asks CreateExtraActionKind for a tag none of its kinds answers, and this
// definition, linked into the test program in place of the game's, answers
// the kinds a TestKindsInstalled put in place.
#include "tests/game/quest/actions/TestActionKinds.h"

namespace QuestTest {

std::vector<Tandry::QstActionData::Kind>& InstalledKinds()
{
    static std::vector<Tandry::QstActionData::Kind> kinds;
    return kinds;
}

} // namespace QuestTest

namespace Tandry {

QstActionData* CreateExtraActionKind(const std::string& tag, const std::string& defaultName)
{
    for (const QstActionData::Kind& kind : QuestTest::InstalledKinds())
        if (tag == kind.tag)
            return kind.make(defaultName);
    return nullptr;
}

} // namespace Tandry
