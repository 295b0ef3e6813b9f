// Diary records: a record found in a scene goes into the notebook of the
// cluster of the scene the player is in, with its page count, and the diary
// button is told.
#include "game/quest/scene/QstScene.h"

#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "resources/ini/LangTable.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <cstdint>
#include <cstdlib>

namespace Tandry {

void QstScene::NotifyBookRecord()
{
    if (!mBookCall.IsEmpty())
        mBookCall();
}

void QstScene::AddBookRecord(const std::string& recordId)
{
    QstScene* current = GetQstGameControllerScene().GetCurrentOr(this);
    NotebookEntry& entry = GetGameControllerCommon().GetPlayerInfo().notebooks[current->GetClusterName()];
    // The page the new record starts on. Counted wide: a profile may hold
    // more records than an int of pages.
    int64_t firstPage = 1;
    for (const NotebookRecord& record : entry.records) {
        if (record.name == recordId)
            return;
        firstPage += record.pages;
    }
    const std::wstring book = current->GetClusterName() == "boat" ? L"book_old" : L"book_new";
    const int number = std::atoi(recordId.c_str());
    int lines = 1;
    while (lines < NotebookRecord::kMaxPages &&
           GetLangTable().HasKey(book, WidenString(FormatString("rec%02d_%d", number, lines))))
        ++lines;
    entry.records.push_back(NotebookRecord{recordId, lines});
    entry.spread = QstBook::SpreadShowing(firstPage);
    entry.newRecord = true;
    current->NotifyBookRecord();
}

} // namespace Tandry
