// A layer kind of the editor tests: its data has a fixed size and no
// pictures, and each DrawLayer writes down what the drawing context held
// (translation, colour, draw mode), which is how an outline's passes are
// read without a drawing surface. Extra drawers that count their deletions
// sit beside it.
#pragma once

#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/field/QstFieldLayerExtraDraw.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Color.h"

#include <string>
#include <vector>

namespace EditorTest {

struct DrawRecord {
    float transX;
    float transY;
    Tandry::Color color;
    int drawMode;
    bool operator==(const DrawRecord&) const = default;
};

class RecordingData : public Tandry::QstLayerData {
public:
    RecordingData()
    {
        width = 20.0f;
        height = 10.0f;
    }
    void LoadResources() override {}
    void FreeResources() override {}
    bool IsNamed(const std::string&, const std::string&) override { return false; }
    const std::string& GetName() override { return mName; }

private:
    std::string mName = "recording";
};

class RecordingLayer : public Tandry::QstLayer {
public:
    explicit RecordingLayer(std::vector<DrawRecord>* sink) : QstLayer(new RecordingData()), records(sink) {}
    Tandry::QstLayer* Clone() override { return nullptr; }
    void DrawLayer(Tandry::Graphics* g, const Tandry::Transform&, Tandry::QstDistortion*) override
    {
        records->push_back({g->mTransX, g->mTransY, g->mColor, g->mDrawMode});
    }

    std::vector<DrawRecord>* records;
};

// A field layer over a recording layer; no field.
inline Tandry::QstFieldLayer* MakeRecordingFieldLayer(std::vector<DrawRecord>* sink)
{
    return new Tandry::QstFieldLayer(new RecordingLayer(sink));
}

// Counts its deletions; draws nothing.
class CountingExtraDraw : public Tandry::QstFieldLayerExtraDraw {
public:
    explicit CountingExtraDraw(int* deletions) : mDeletions(deletions) {}
    ~CountingExtraDraw() override { ++*mDeletions; }
    void DrawBefore(Tandry::Graphics*) override {}
    void DrawAfter(Tandry::Graphics*) override {}
    bool DrawsLayer() override { return true; }

private:
    int* mDeletions;
};

} // namespace EditorTest
