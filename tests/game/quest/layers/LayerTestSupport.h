// What the layer tests share: the headless platform in a scratch folder, a
// fake widget host that paints fixture pictures by path and counts those it
// hands out and those deleted, a scene picture "data\scenes\t\" whose
// records the tests add, layer elements parsed from text with every report
// kept, placeholder field layers, and canvases to draw into.
#pragma once

#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Transform.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "widgets/FakeWidgetHost.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuestTest {

struct LayerPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

inline LayerPicture SolidPicture(int width, int height, uint32_t argb)
{
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

// Every pixel different and partly transparent, so resampling shows.
inline LayerPicture PatternPicture(int width, int height)
{
    LayerPicture picture = SolidPicture(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.argb[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(0x80 + (x * 7 + y * 3) % 0x80) << 24) |
                (static_cast<uint32_t>(x * 37 % 256) << 16) | (static_cast<uint32_t>(y * 53 % 256) << 8) |
                static_cast<uint32_t>((x + y) * 11 % 256);
    return picture;
}

inline std::vector<uint32_t> PixelsOf(Tandry::MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + static_cast<size_t>(image.mWidth) * image.mHeight);
}

class LayerFixture : public ::testing::Test {
protected:
    static constexpr const char* kFolder = "data\\scenes\\t\\";

    void SetUp() override
    {
        Platform::InstallHeadlessPlatform();
        Tandry::ResetQstLayerClock();
        picture.folder = kFolder;
        host.make = [this](const std::string& path, Tandry::DDImage& image) {
            const auto found = pictures.find(path);
            if (found == pictures.end())
                return false;
            image.SetBits(found->second.argb.data(), found->second.width, found->second.height, true);
            return true;
        };
    }
    void TearDown() override
    {
        Tandry::ResetQstLayerClock();
        Platform::ResetPlatform();
    }

    // A picture layer record, with the fixture picture its layer reads.
    Tandry::PsdLayerInfo& AddRecord(const std::string& name, float x, float y, int depth,
                                    const LayerPicture& pixels = SolidPicture(4, 4, 0xFF00FF00u))
    {
        Tandry::PsdLayerInfo record;
        record.name = name;
        record.x = x;
        record.y = y;
        record.depth = depth;
        picture.layers.push_back(record);
        pictures[std::string(kFolder) + name] = pixels;
        return picture.layers.back();
    }

    // A handle on the first element of the text, whose reports are kept.
    Tandry::XmlElement Element(const std::string& xml)
    {
        documents.push_back(std::make_unique<TiXmlDocument>());
        documents.back()->Parse(xml.c_str());
        EXPECT_FALSE(documents.back()->Error()) << xml;
        return Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{this, &Record}, documents.back()->RootElement());
    }
    bool Load(Tandry::QstLayerData& data, const std::string& xml, float position[2],
              Tandry::QstFieldLayer* owner = Owner(0))
    {
        Tandry::XmlElement element = Element(xml);
        return data.Load(element, picture, position, owner);
    }

    // A field layer that is only counted and stored, never used.
    static Tandry::QstFieldLayer* Owner(int i)
    {
        static char places[8];
        return reinterpret_cast<Tandry::QstFieldLayer*>(&places[i]);
    }

    static std::unique_ptr<Tandry::MemoryImage> Canvas(int width, int height, uint32_t fill = 0xFF202020u)
    {
        auto canvas = std::make_unique<Tandry::MemoryImage>();
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, fill);
        canvas->SetBits(pixels.data(), width, height, true);
        return canvas;
    }

    // Whether drawing the layer centred at (20, 20) leaves a 40 x 40 canvas as it was.
    static bool DrawsNothing(Tandry::QstLayer& layer)
    {
        auto canvas = Canvas(40, 40);
        const std::vector<uint32_t> before = PixelsOf(*canvas);
        Tandry::Graphics g(canvas.get());
        Tandry::Transform placement;
        placement.Translate(20.0f, 20.0f);
        layer.DrawLayer(&g, placement, nullptr);
        return PixelsOf(*canvas) == before;
    }

    std::vector<std::string> reports;
    TestSupport::ScratchFolder scratch{TestSupport::ScratchFolder::Enter};
    Tandry::FakeWidgetHost host;
    std::map<std::string, LayerPicture> pictures;
    Tandry::QstScenePicture picture;

private:
    static bool Record(void* object, const std::string& message, const TiXmlElement*)
    {
        static_cast<LayerFixture*>(object)->reports.push_back(message);
        return false;
    }
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};

} // namespace QuestTest
