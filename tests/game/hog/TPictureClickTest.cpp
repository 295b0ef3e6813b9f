// Clicks on a hidden-object picture: which element the nine probe points
// find, and taking a found element with its animation on the process list.
#include "game/animation/ProcessList.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "tests/game/hog/HogPictureFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::TPaintElement;
using Tandry::TPicture;

// One element of the test picture: its layer name, whose text after the last slash becomes its
// item key; its top-left position; and its depth, which is written as the last field of its
// layers.ini line.
struct Spot {
    std::string name;
    int x;
    int y;
    int depth;
    // Opaque pixels of a 7 x 7 image; the rest is transparent.
    std::vector<std::pair<int, int>> opaque;
};

class TPictureClickTest : public HogTest::HogPictureFixture {
protected:
    // A picture "spots" of these elements, each findable element with an
    // item of its own name, built and with every findable shown.
    std::unique_ptr<TPicture> Spots(const std::vector<Spot>& spots)
    {
        // Both ini files open with the section named like the picture, "spots", which is the name
        // handed to the TPicture constructor below.
        std::string layers = "[spots]\n";
        std::string pic = "[spots]\n";
        std::filesystem::create_directories(PictureFolder("spots"));
        for (const Spot& spot : spots) {
            // Each layers line reads "name = x y", then the fixed fields, then the depth, e.g.
            // "trash/dot = 10 10 0 0 0 255 1".
            layers += spot.name + " = " + std::to_string(spot.x) + " " + std::to_string(spot.y) + " 0 0 0 255 " +
                      std::to_string(spot.depth) + "\n";
            // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so a bare name is
            // used whole; "trash/glow/glow_effect" gives "glow_effect".
            const std::string item = spot.name.substr(spot.name.rfind('/') + 1);
            pic += spot.name + " = " + item + "\n";
            // Each item key gets a language text equal to itself, so every element has a text.
            SetItemText(item, Tandry::WidenString(item));
            // 49 pixels make the 7 x 7 image. All start with a top byte of 0, which is the alpha
            // byte read by opaqueAt below. Index v * 7 + u is row v, column u, so (3, 3) is index
            // 24, the centre.
            std::vector<uint32_t> pixels(49, 0x00FFFFFFu);
            for (const auto& [u, v] : spot.opaque)
                pixels[static_cast<size_t>(v * 7 + u)] = 0xFF336699u;
            WriteImage("spots", spot.name, 7, 7, pixels);
        }
        TestSupport::WriteFile(PictureFolder("spots") / "layers.ini", layers);
        TestSupport::WriteFile(PictureFolder("spots") / "pic.ini", pic);
        auto picture = std::make_unique<TPicture>("spots", nullptr, true);
        picture->BuildItemList();
        return picture;
    }
    // Searches only the picture's current element list, which is the list clicks search. It
    // returns nullptr once an element has left it, and the take test relies on that.
    static TPaintElement* Named(TPicture& picture, const std::string& name)
    {
        for (TPaintElement* element : picture.GetElements())
            if (element->name == name)
                return element;
        return nullptr;
    }
    static std::string NameAt(TPicture& picture, int x, int y)
    {
        const TPaintElement* found = picture.FindElementAt(x, y);
        return found != nullptr ? found->name : "<none>";
    }
};

TEST_F(TPictureClickTest, ProbesReachTwoPixelsInEveryDirection)
{
    // The dot's only opaque pixel is image pixel (3, 3), placed at (10, 10).
    auto picture = Spots({{"trash/dot", 10, 10, 1, {{3, 3}}}});
    // The opaque pixel is at (13, 13).
    const int directions[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& d : directions) {
        // Two pixels away in any of the eight directions, some probe still lands on (13, 13).
        // Three away, e.g. (16, 16), no probe does.
        EXPECT_EQ(NameAt(*picture, 13 + 2 * d[0], 13 + 2 * d[1]), "trash/dot") << d[0] << "," << d[1];
        EXPECT_EQ(NameAt(*picture, 13 + 3 * d[0], 13 + 3 * d[1]), "<none>") << d[0] << "," << d[1];
    }
    EXPECT_EQ(NameAt(*picture, 13, 13), "trash/dot");
    // (100, 100) lies far outside the 7 x 7 image at (10, 10).
    EXPECT_EQ(NameAt(*picture, 100, 100), "<none>");
    EXPECT_EQ(NameAt(*picture, -5, 13), "<none>");
}

TEST_F(TPictureClickTest, TheLaterElementWinsAndInactiveOnesOnlyWhenNothingElseIsHit)
{
    // "low" covers the click; "high", later in the list, only at the last probe (+2, +2).
    auto picture = Spots({{"trash/low", 0, 0, 1, {{3, 3}}}, {"trash/high", 0, 0, 2, {{5, 5}}},
                          {"trash/under", 20, 0, 1, {{3, 3}}}, {"trash/over", 20, 0, 2, {{3, 3}}},
                          {"trash/lone", 40, 0, 1, {{3, 3}}}, {"trash/lone2", 40, 0, 2, {{3, 3}}}});
    // At (3, 3) the centre probe hits "low", while "high" is hit only by its corner probe. "high"
    // still wins, so which element wins depends on order, not on which probe hit.
    EXPECT_EQ(NameAt(*picture, 3, 3), "trash/high");
    // An inactive top element gives the active one below.
    Named(*picture, "trash/over")->SetInactive(true);
    // "under" and "over" share the opaque pixel (23, 3), so only the inactive flag decides here.
    EXPECT_EQ(NameAt(*picture, 23, 3), "trash/under");
    // Only inactive ones hit: the last remembered, the lowest.
    Named(*picture, "trash/lone")->SetInactive(true);
    Named(*picture, "trash/lone2")->SetInactive(true);
    // With both stacked elements inactive, the lower-depth one is returned.
    EXPECT_EQ(NameAt(*picture, 43, 3), "trash/lone");
}

TEST_F(TPictureClickTest, ElementsThatCanNeverBeClickedAreSkipped)
{
    // "base" lies below every element except "flat", yet it is the expected hit. So the other five
    // are passed over: depth 0, the "_fx" and "glow_effect" names, the hidden flag, and a sprite
    // with no image.
    auto picture = Spots({{"trash/base", 0, 0, 1, {{3, 3}}},
                          {"trash/flat", 0, 0, 0, {{3, 3}}},
                          {"trash/dust_fx", 0, 0, 5, {{3, 3}}},
                          {"trash/glow/glow_effect", 0, 0, 6, {{3, 3}}},
                          {"trash/gone", 0, 0, 7, {{3, 3}}},
                          {"trash/blank", 0, 0, 8, {{3, 3}}}});
    Named(*picture, "trash/gone")->hidden = true;
    // The current sprite's image is freed and its pointer cleared, leaving an element with a
    // sprite but nothing to test pixels against.
    Tandry::Sprite& blank = *Named(*picture, "trash/blank")->current;
    delete blank.image;
    blank.SetImage(nullptr);
    EXPECT_EQ(NameAt(*picture, 3, 3), "trash/base");
}

TEST_F(TPictureClickTest, TurnedAndMirroredElementsAreHitWhereTheyAreDrawn)
{
    // An L two pixels thick, away from the image's centre.
    std::vector<std::pair<int, int>> ell;
    // Left bar: columns 0 and 1, rows 0 to 4, which is 10 pixels.
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 2; ++u)
            ell.emplace_back(u, v);
    // Foot: columns 2 to 4, rows 3 and 4, which is 6 more, for 16 opaque pixels in all.
    for (int u = 2; u < 5; ++u)
        for (int v = 3; v < 5; ++v)
            ell.emplace_back(u, v);
    auto picture = Spots({{"trash/ell", 20, 20, 1, ell}});
    TPaintElement* element = Named(*picture, "trash/ell");
    // 33 degrees gives a turn that is not a right angle, so texels no longer line up with pixels.
    for (const int rotation : {0, 90, 180, 33}) {
        for (const int mirror : {1, -1}) {
            SCOPED_TRACE(testing::Message() << rotation << " " << mirror);
            element->rotation = rotation;
            element->current->mirrorX = mirror;
            // Off the half-pixel ties, where the rasteriser's own rounding
            // (and its wrap at the quad's far edge) decides the texel.
            element->current->pivotX = 0.3f;
            element->current->pivotY = 0.2f;
            // The element is drawn on its own into a 64 x 64 transparent canvas at no offset, so
            // canvas pixels are the coordinates FindElementAt sees.
            Tandry::MemoryImage drawn(nullptr);
            drawn.Create(64, 64);
            Tandry::Graphics g(&drawn);
            element->Draw(&g, Tandry::Point(), Tandry::Color(255, 255, 255, 255));
            // Out-of-range points count as transparent, so the 9 x 9 neighbourhood scan can run
            // past the canvas edges.
            const auto opaqueAt = [&drawn](int x, int y) {
                return x >= 0 && y >= 0 && x < 64 && y < 64 && (drawn.GetPixel(x, y) >> 24) != 0;
            };
            int opaque = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    bool near = false;
                    for (int dy = -4; dy <= 4; ++dy)
                        for (int dx = -4; dx <= 4; ++dx)
                            near = near || opaqueAt(x + dx, y + dy);
                    // Every drawn pixel must hit. A blank pixel must miss only when no drawn pixel
                    // is within 4. The band between is left unchecked, because the probes reach 2
                    // pixels and rounding can add more.
                    if (opaqueAt(x, y)) {
                        ++opaque;
                        EXPECT_EQ(NameAt(*picture, x, y), "trash/ell") << x << "," << y;
                    } else if (!near) {
                        EXPECT_EQ(NameAt(*picture, x, y), "<none>") << x << "," << y;
                    }
                }
            // Guards against a drawing that came out empty, which would pass every check above
            // without testing anything.
            EXPECT_GT(opaque, 10);
        }
    }
}

TEST_F(TPictureClickTest, ATakenElementLeavesTheListAndItsAnimationRunsTwoSeconds)
{
    auto picture = Spots({{"trash/a", 0, 0, 1, {{3, 3}}}, {"trash/b", 10, 0, 1, {{3, 3}}}});
    TPaintElement* a = Named(*picture, "trash/a");
    // Taking moves the element from the element list to the taken list and starts its animation
    // process.
    picture->TakeElement(a);
    EXPECT_EQ(Named(*picture, "trash/a"), nullptr);
    EXPECT_EQ(picture->GetTaken(), std::vector<TPaintElement*>{a});
    EXPECT_EQ(NameAt(*picture, 3, 3), "<none>");
    // Not listed: nothing happens.
    picture->TakeElement(a);
    // The second take of an unlisted element neither adds to the taken list nor starts a second
    // process.
    EXPECT_EQ(picture->GetTaken().size(), 1u);
    EXPECT_EQ(Tandry::CountProcesses(), 1);

    // 100 steps of 0.01 make one second, and the value reads 0.5. So the value is elapsed time
    // over two seconds.
    for (int i = 0; i < 100; ++i)
        Tandry::UpdateProcesses(0.01f);
    EXPECT_NEAR(a->transformerValues[0], 0.5f, 1e-5f);
    EXPECT_FALSE(a->transformerFinished[0]);
    // Summed in float, 0.01 reaches 2.0 by the 201st step.
    for (int i = 0; i < 101; ++i)
        Tandry::UpdateProcesses(0.01f);
    // After 201 steps the animator reports finished, with its value held at 1.0, not past it.
    EXPECT_TRUE(a->transformerFinished[0]);
    EXPECT_FLOAT_EQ(a->transformerValues[0], 1.0f);
}

TEST_F(TPictureClickTest, DeletingThePictureMidFlightEndsTheAnimationCleanly)
{
    auto picture = Spots({{"trash/a", 0, 0, 1, {{3, 3}}}});
    picture->TakeElement(Named(*picture, "trash/a"));
    // Half a second in, the process is still running when its picture is destroyed.
    Tandry::UpdateProcesses(0.5f);
    picture.reset();
    // Updates after the reset must not touch the deleted element, and the process must leave the
    // list.
    Tandry::UpdateProcesses(0.5f);
    Tandry::UpdateProcesses(2.0f);
    EXPECT_EQ(Tandry::CountProcesses(), 0);
}

} // namespace
