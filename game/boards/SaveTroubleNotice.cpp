#include "game/boards/SaveTroubleNotice.h"

#include "app/TandryAppBase.h"
#include "game/boards/TPsdEditDialog.h"

#include <array>

namespace Tandry {

namespace {

std::array<bool, 2>& Told()
{
    static std::array<bool, 2> told{};
    return told;
}

} // namespace

void TellSaveTrouble(SaveTrouble cause)
{
    bool& told = Told()[static_cast<size_t>(cause)];
    if (told || gApplication == nullptr)
        return;
    told = true;
    const bool profiles = cause == SaveTrouble::Profiles;
    auto* dialog = new TPsdEditDialog(profiles ? "ProfDlgNoSaveOk" : "OptionsNoSaveOk", "",
                                      profiles ? "ProfDlgNoSaveText" : "OptionsNoSaveText", nullptr, false);
    gApplication->AddDialog(dialog);
    dialog->WaitForResult(true);
}

void ResetSaveTroubleNotices()
{
    Told().fill(false);
}

} // namespace Tandry
