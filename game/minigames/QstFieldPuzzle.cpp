/*
 * Runs the jigsaw field. Load reads the snap range, the "redy" tray image and the numbered pieces
 * with their neighbour lists from the "Sosedi" child, and makes one single-piece group per piece
 * with piece 1 fixed. LoadImages sizes the groups and, on the first layout only, moves them into
 * field coordinates and scatters the loose ones over the tray. OnDrop looks for a listed neighbour
 * lying in place, joins the two, then keeps joining until nothing else lies in place. A board with
 * only fixed groups wins. Save writes a Parts/Part/P tree, and load checks the whole tree before
 * it rebuilds the groups from it.
 */
#include "game/minigames/QstFieldPuzzle.h"

#include "game/controls/RemoveAndDeferDelete.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "platform/debug/DebugOutput.h"
#include "util/Format.h"
#include "util/RandomGenerator.h"
#include "util/SaturateInt32.h"
#include "util/StringUtils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Tandry {

namespace {

std::string PieceName(int number)
{
    // Names are zero-padded to two digits: 7 gives "parts/07" and 12 gives "parts/12". The same
    // string keys neighbours and identifies a piece in a save.
    return FormatString("parts/%02d", number);
}

// True only when node carries every listed attribute; node must not be null.
bool HasAll(const TiXmlElement* node, std::initializer_list<const char*> names)
{
    for (const char* attribute : names)
        if (node->Attribute(attribute) == nullptr)
            return false;
    return true;
}

} // namespace

QstFieldPuzzle::QstFieldPuzzle(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
}

QstFieldPuzzle::~QstFieldPuzzle()
{
    DeleteGroups();
}

QstFieldPuzzle::Group* QstFieldPuzzle::NewGroup()
{
    auto* group = new Group(this);
    group->owner = this;
    return group;
}

void QstFieldPuzzle::DeleteGroups()
{
    // Each group leaves the field before it is deleted, and parts is then emptied, so a second
    // call does nothing.
    for (Group* group : parts) {
        RemoveWidget(group);
        delete group;
    }
    parts.clear();
}

bool QstFieldPuzzle::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    if (!QstFieldMinigame::Load(element, pictureLayers))
        return false;
    if (!element.ReadIntAttribute("range", snapRange))
        return false;
    readyImage = AddImage(element, pictureLayers, "redy");
    if (readyImage == nullptr)
        return false;
    // Without a "Sosedi" child every piece gets an empty list, so no drop can ever join.
    TiXmlElement* lists = element.node != nullptr ? element.node->FirstChildElement("Sosedi") : nullptr;
    std::vector<Group*> made;
    // The loop stops at the first missing piece. With parts/01 to parts/05 present and parts/06
    // absent, pieceCount ends at 5 even if parts/07 exists.
    for (int number = 1;; ++number) {
        const std::string pieceName = PieceName(number);
        // Piece 1 must be there; a later gap only ends the list.
        MinigameImage* image = number == 1 ? AddImage(element, pictureLayers, pieceName)
                                           : AddImageIfPresent(element, pictureLayers, pieceName);
        if (image == nullptr)
            break;
        pieceImages.push_back(image);
        pieceCount = number;
        Group* group = NewGroup();
        group->Setup(image, this, pieceName);
        made.push_back(group);
        std::vector<int> listed;
        if (lists != nullptr) {
            // For piece 3 the attribute is "s03". A missing attribute parses as an empty string,
            // and each number listed becomes a name, so 2 becomes "parts/02".
            const char* text = lists->Attribute(FormatString("s%02d", number).c_str());
            ParseIntList(listed, text != nullptr ? text : "");
        }
        // operator[] makes an entry for every piece, even one with nothing listed.
        std::vector<std::string>& entry = neighbours[pieceName];
        for (int other : listed)
            entry.push_back(PieceName(other));
    }
    // Reached only when piece 1 is absent, since that case breaks before any group is made.
    if (made.empty())
        return false;
    for (Group* group : made) {
        AddWidget(group);
        parts.push_back(group);
    }
    // The groups were pushed in piece order, so front() is piece 1. It can't be dragged and stays
    // at its solved place as the anchor the others join.
    parts.front()->fixed = true;
    parts.front()->SetDragEnabled(false);
    playable = true;
    return true;
}

void QstFieldPuzzle::LoadImages()
{
    QstFieldMinigame::LoadImages();
    if (!playable)
        return;
    for (Group* group : parts)
        group->FitToPieces();
    // laidOut makes the shift and scatter below happen once per field.
    if (laidOut)
        return;
    laidOut = true;
    // A restored board already holds field coordinates from the save, so it is neither shifted nor
    // scattered.
    if (stateRestored)
        return;
    for (Group* group : parts) {
        // Subtracting the field's own position makes each group field-relative. The sum is done in
        // int64 and saturated, so extreme values can't overflow.
        group->x = SaturateInt32(static_cast<int64_t>(group->x) - x);
        group->y = SaturateInt32(static_cast<int64_t>(group->y) - y);
    }
    Scatter();
}

void QstFieldPuzzle::Scatter()
{
    const int readyWidth = readyImage->image != nullptr ? readyImage->image->mWidth : 0;
    const int readyHeight = readyImage->image != nullptr ? readyImage->image->mHeight : 0;
    // The scatter area is the tray inset by 20 pixels on every side, in field coordinates. With
    // the tray at (100,50), 400x300 in size, and the field at (0,0): left=120, top=70, width 360,
    // height 260. A group 60 wide then gets an x between 120 and 420.
    const float left = static_cast<float>(static_cast<int64_t>(TruncToInt(readyImage->x)) - x + 20);
    const float top = static_cast<float>(static_cast<int64_t>(TruncToInt(readyImage->y)) - y + 20);
    const float scatterWidth = static_cast<float>(readyWidth - 40);
    const float scatterHeight = static_cast<float>(readyHeight - 40);
    for (Group* group : parts) {
        if (group->fixed)
            continue;
        group->x = TruncToInt(RandomFloat(left, left + scatterWidth - static_cast<float>(group->width)));
        group->y = TruncToInt(RandomFloat(top, top + scatterHeight - static_cast<float>(group->height)));
    }
}

void QstFieldPuzzle::OnTake(const Point&, Group* part)
{
    // The taken group moves to the end of parts, so the join search looks at it last.
    parts.remove(part);
    parts.push_back(part);
    PlayMinigameSound("take_pic");
}

bool QstFieldPuzzle::AreNeighbours(const Group& a, const Group& b) const
{
    // Each piece of a is looked up by name, and a piece with no entry is skipped. A match is found
    // when any name on the list belongs to a piece of b.
    for (const ImgPart::Piece& mine : a.pieces) {
        const auto entry = neighbours.find(mine.name);
        if (entry == neighbours.end())
            continue;
        for (const std::string& listed : entry->second)
            for (const ImgPart::Piece& theirs : b.pieces)
                if (theirs.name == listed)
                    return true;
    }
    return false;
}

bool QstFieldPuzzle::InPlaceBeside(const Group& a, const Group& b, Point* offset) const
{
    // A zero or negative range turns off every join.
    if (snapRange <= 0)
        return false;
    const Point origin = a.PictureOrigin();
    const Point other = b.PictureOrigin();
    // Groups lying correctly share one picture origin, so the test is their distance. With origins
    // (105,203) and (100,200) and a range of 30: 25+9=34 < 900, so offset=(5,3). Squares are taken
    // in int64 so they can't overflow. A distance of exactly 30 fails.
    const int64_t ex = static_cast<int64_t>(origin.x) - other.x;
    const int64_t ey = static_cast<int64_t>(origin.y) - other.y;
    const int64_t range = snapRange;
    if (ex * ex + ey * ey >= range * range)
        return false;
    *offset = Point(SaturateInt32(ex), SaturateInt32(ey));
    return true;
}

QstFieldPuzzle::Group* QstFieldPuzzle::Join(Group* moving, Group* staying, Point offset)
{
    Group* joined = NewGroup();
    AddWidget(joined);
    joined->fixed = moving->fixed || staying->fixed;
    // A fixed result goes to the back, so loose pieces dropped over it are drawn on top and can
    // still be taken.
    if (joined->fixed) {
        joined->SetDragEnabled(false);
        SendToBack(joined);
    }
    // Shifting by -offset puts the moving group's picture origin exactly on the staying one's.
    moving->x = SaturateInt32(static_cast<int64_t>(moving->x) - offset.x);
    moving->y = SaturateInt32(static_cast<int64_t>(moving->y) - offset.y);
    const Rect bounds = Rect::Union(moving->GetRect(), staying->GetRect());
    joined->Resize(bounds.x, bounds.y, bounds.width, bounds.height);
    for (Group* source : {moving, staying}) {
        // Each piece is copied and rebased from its source group to the joined one. A piece at
        // x=10 in a source at x=200 sits at 60 in a joined group at x=150.
        for (ImgPart::Piece piece : source->pieces) {
            piece.image->x = static_cast<float>(static_cast<int64_t>(source->x) + TruncToInt(piece.image->x) -
                                                joined->x);
            piece.image->y = static_cast<float>(static_cast<int64_t>(source->y) + TruncToInt(piece.image->y) -
                                                joined->y);
            joined->pieces.push_back(std::move(piece));
        }
    }
    parts.push_back(joined);
    parts.remove(moving);
    parts.remove(staying);
    // The dropped group is the one whose release is being delivered: it is
    // deleted after the update, not here.
    RemoveAndDeferDelete(moving);
    RemoveAndDeferDelete(staying);
    return joined;
}

bool QstFieldPuzzle::OnDrop(Group* part)
{
    if (!playable)
        return true;
    Group* match = nullptr;
    Point offset;
    for (Group* group : parts) {
        if (group != part && AreNeighbours(*part, *group) && InPlaceBeside(*part, *group, &offset)) {
            match = group;
            break;
        }
    }
    if (match == nullptr)
        return true;
    // The dropped group moves onto the match, not the other way round.
    Group* joined = Join(part, match, offset);
    // A group laid in place earlier, beside what has just come together,
    // would otherwise stay apart in a picture that looks finished: it joins
    // as if dropped again, and so on until none is left lying in place. A
    // fixed group stays where it is and the new group comes to it, as if
    // that one were dropped; either way only the coming group's lists count.
    for (bool more = true; more;) {
        more = false;
        for (Group* group : parts) {
            Group* moving = group->fixed ? joined : group;
            Group* staying = group->fixed ? group : joined;
            if (group != joined && AreNeighbours(*moving, *staying) && InPlaceBeside(*moving, *staying, &offset)) {
                // Join changes parts while it is being iterated, so the scan breaks and starts
                // over after every join.
                joined = Join(moving, staying, offset);
                more = true;
                break;
            }
        }
    }
    // A board is won only when every group left is fixed. The sound plays on every join, including
    // the winning one.
    if (std::all_of(parts.begin(), parts.end(), [](const Group* group) { return group->fixed; }))
        Win();
    PlayMinigameSound("right_pic");
    return true;
}

bool QstFieldPuzzle::SaveMinigameState(XmlElement& element)
{
    if (!QstFieldMinigame::SaveMinigameState(element))
        return false;
    XmlElement partsHandle = XmlElement::MakeChild(nullptr, element);
    partsHandle.parent = &element;
    partsHandle.tag = "Parts";
    partsHandle.Create();
    for (const Group* group : parts) {
        XmlElement partHandle = XmlElement::MakeChild(nullptr, partsHandle);
        partHandle.parent = &partsHandle;
        partHandle.tag = "Part";
        partHandle.SetIntAttribute("x", group->x);
        partHandle.SetIntAttribute("y", group->y);
        // Written as "1" or "0"; load reads it back with GetBoolAttribute.
        partHandle.SetStringAttribute(group->fixed ? "1" : "0", "is_complete");
        for (const ImgPart::Piece& piece : group->pieces) {
            XmlElement pieceHandle = XmlElement::MakeChild(nullptr, partHandle);
            pieceHandle.parent = &partHandle;
            pieceHandle.tag = "P";
            pieceHandle.SetStringAttribute(piece.name, "name");
            pieceHandle.SetFloatAttribute("start_x", piece.startX);
            pieceHandle.SetFloatAttribute("start_y", piece.startY);
            pieceHandle.SetFloatAttribute("x", piece.image->x);
            pieceHandle.SetFloatAttribute("y", piece.image->y);
        }
    }
    return true;
}

MinigameImage* QstFieldPuzzle::PieceImage(const std::string& pieceName) const
{
    // Layer names carry the mask prefix, so a name matches when mask + name equals layerName. An
    // unknown name gives null.
    for (MinigameImage* image : pieceImages)
        if (image->layerName == mask + pieceName)
            return image;
    return nullptr;
}

bool QstFieldPuzzle::ValidSavedParts(TiXmlElement* partsNode) const
{
    // Counting each image rejects both a duplicate name and an unknown one. The final size test
    // rejects any piece the save leaves out: five pieces loaded and four distinct names saved
    // gives 4 != 5, so the save fails.
    std::map<const MinigameImage*, int> seen;
    for (TiXmlElement* part = partsNode->FirstChildElement("Part"); part != nullptr;
         part = part->NextSiblingElement("Part")) {
        if (!HasAll(part, {"x", "y", "is_complete"}) || part->FirstChildElement("P") == nullptr)
            return false;
        for (TiXmlElement* piece = part->FirstChildElement("P"); piece != nullptr;
             piece = piece->NextSiblingElement("P")) {
            if (!HasAll(piece, {"name", "start_x", "start_y", "x", "y"}))
                return false;
            const MinigameImage* image = PieceImage(piece->Attribute("name"));
            if (image == nullptr || ++seen[image] > 1)
                return false;
        }
    }
    return seen.size() == pieceImages.size();
}

bool QstFieldPuzzle::LoadMinigameState(XmlElement& element, bool* gameStarted)
{
    if (!QstFieldMinigame::LoadMinigameState(element, gameStarted))
        return false;
    TiXmlElement* partsNode = element.node != nullptr ? element.node->FirstChildElement("Parts") : nullptr;
    if (partsNode == nullptr || !playable)
        return true;
    // The check runs before DeleteGroups, so a rejected save leaves the current groups untouched.
    if (!ValidSavedParts(partsNode)) {
        Platform::OutputDebugStringA(("QstFieldPuzzle: saved pieces of \"" + name + "\" ignored\n").c_str());
        return true;
    }
    DeleteGroups();
    for (TiXmlElement* part = partsNode->FirstChildElement("Part"); part != nullptr;
         part = part->NextSiblingElement("Part")) {
        const XmlElement partElement = XmlElement::MakeChild(part, element);
        Group* group = NewGroup();
        for (TiXmlElement* piece = part->FirstChildElement("P"); piece != nullptr;
             piece = piece->NextSiblingElement("P")) {
            const XmlElement pieceElement = XmlElement::MakeChild(piece, partElement);
            const std::string pieceName = piece->Attribute("name");
            // The name was checked by ValidSavedParts, so image is not null here.
            MinigameImage* image = PieceImage(pieceName);
            image->x = pieceElement.GetFloatAttribute("x", 0.0f);
            image->y = pieceElement.GetFloatAttribute("y", 0.0f);
            group->pieces.push_back({image, pieceName, pieceElement.GetFloatAttribute("start_x", 0.0f),
                                     pieceElement.GetFloatAttribute("start_y", 0.0f)});
        }
        group->x = partElement.GetIntAttribute("x", 0);
        group->y = partElement.GetIntAttribute("y", 0);
        group->fixed = partElement.GetBoolAttribute("is_complete", false);
        // Fixed groups can't be dragged, just like piece 1 after Load.
        group->SetDragEnabled(!group->fixed);
        group->FitToPieces();
        AddWidget(group);
        parts.push_back(group);
    }
    // The list keeps the join order, not the drawing order: play lays every
    // fixed group under the loose ones, so a piece left on the assembled
    // area stays on top and can be taken.
    for (Group* group : parts)
        if (group->fixed)
            SendToBack(group);
    // With both flags set, a later LoadImages only sizes the groups and keeps the restored
    // positions.
    stateRestored = true;
    laidOut = true;
    *gameStarted = true;
    return true;
}

} // namespace Tandry
