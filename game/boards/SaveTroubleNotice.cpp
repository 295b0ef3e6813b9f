#include "game/boards/SaveTroubleNotice.h"

#include "app/TandryAppBase.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/profiles/ProfileManager.h"

namespace Tandry {

namespace {

// A save may fail while the next board is being built: the notice lies above
// that board, its transition and the shared particles, all added after it.
constexpr int kProgressNoticeZOrder = 2;

bool& SettingsTold()
{
    static bool told = false;
    return told;
}

// Whether this trouble is to be told now; asking takes it.
bool Untold(SaveTrouble cause)
{
    if (cause == SaveTrouble::Profiles) {
        ProfileManager* store = FindProfileManager();
        return store != nullptr && store->TakeUntoldWriteTrouble();
    }
    if (SettingsTold())
        return false;
    SettingsTold() = true;
    return true;
}

} // namespace

void TellSaveTrouble(SaveTrouble cause)
{
    if (gApplication == nullptr || !Untold(cause))
        return;
    const bool profiles = cause == SaveTrouble::Profiles;
    auto* dialog = new TPsdEditDialog(profiles ? "ProfDlgNoSaveOk" : "OptionsNoSaveOk", "",
                                      profiles ? "ProfDlgNoSaveText" : "OptionsNoSaveText", nullptr, false);
    gApplication->AddDialog(dialog);
    dialog->WaitForResult(true);
}

void TellProgressTrouble()
{
    // A save on the way out has no one left to tell.
    if (gApplication == nullptr || gApplication->mShutdown || !Untold(SaveTrouble::Profiles))
        return;
    auto* dialog = new TPsdEditDialog("ProgressNoSaveOk", "", "ProgressNoSaveText", nullptr, false);
    dialog->id = kProgressTroubleDialogId;
    dialog->zOrder = kProgressNoticeZOrder;
    dialog->closesWhenAnswered = true;
    gApplication->AddDialog(dialog);
}

void ResetSaveTroubleNotices()
{
    SettingsTold() = false;
}

} // namespace Tandry
