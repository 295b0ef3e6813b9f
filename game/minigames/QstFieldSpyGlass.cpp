/*
 * Runs the spy glass: Load reads the countdown, the lens size and four layout images; UpdateField
 * counts timeLeft down and wins at 0; and Draw builds the lens each frame at the mouse position.
 * The lens is a fan of textured triangles cut from the back picture, topped by the scale lines,
 * glint and frame, all placed relative to the lens centre. playable, taken from the base Load's
 * result, decides whether update and draw do the glass's work or behave as a plain field.
 */
#include "game/minigames/QstFieldSpyGlass.h"

#include "app/TandryAppBase.h"
#include "game/animation/MoveTowards.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"
#include "graphics/types/TriVertex.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Tandry {

QstFieldSpyGlass::QstFieldSpyGlass(QstScene* owningScene, QstScenePicture* loadingPicture, std::string gameType)
    : QstFieldMinigame(owningScene, loadingPicture, std::move(gameType))
{
    skipShown = false;
    tutorDialog = false;
}

bool QstFieldSpyGlass::Load(XmlElement& element, QstScenePicture& pictureLayers)
{
    const bool result = QstFieldMinigame::Load(element, pictureLayers);
    // A missing time_out fails loading. num_parts and radius are read with their current values,
    // 10 and 160, passed as fallbacks.
    if (!element.ReadFloatAttribute("time_out", timeLeft))
        return false;
    parts = element.GetIntAttribute("num_parts", parts);
    radius = element.GetIntAttribute("radius", radius);
    back = AddImage(element, pictureLayers, "_back_01");
    frame = AddImage(element, pictureLayers, "_ramka");
    glint = AddImage(element, pictureLayers, "_blik");
    scaleLines = AddImage(element, pictureLayers, "_riski");
    if (back == nullptr || frame == nullptr || glint == nullptr || scaleLines == nullptr)
        return false;
    playable = result;
    return result;
}

bool QstFieldSpyGlass::ClaimsHint()
{
    return false;
}

void QstFieldSpyGlass::UpdateField(float dt)
{
    // A glass that could not load is a plain field, which must still fade
    // and close.
    if (!playable) {
        QstField::UpdateField(dt);
        return;
    }
    if (MoveTowards(&timeLeft, dt, 0.0f)) {
        // After the win, timeLeft is pushed up to 1000 so the countdown no longer sits at 0.
        timeLeft = 1000.0f;
        Win();
    }
}

void QstFieldSpyGlass::LensCentre(float& cx, float& cy) const
{
    const Point origin = GetAbsPos();
    int mouseX = 0;
    int mouseY = 0;
    // Without an application or widget manager, the mouse counts as 0, 0, which puts the lens at
    // the screen's corner.
    if (gApplication != nullptr && gApplication->mWidgetManager != nullptr) {
        mouseX = gApplication->mWidgetManager->mouseX;
        mouseY = gApplication->mWidgetManager->mouseY;
    }
    cx = static_cast<float>(mouseX - origin.x);
    cy = static_cast<float>(mouseY - origin.y);
}

void QstFieldSpyGlass::DrawLens(Graphics* g, float cx, float cy)
{
    // Zero parts would divide by zero in the angle step, and an empty back image would do so in
    // the texture coordinates, so in either case no lens is drawn.
    if (parts <= 0 || back->image == nullptr || back->image->mWidth <= 0 || back->image->mHeight <= 0)
        return;
    const float backWidth = static_cast<float>(back->image->mWidth);
    const float backHeight = static_cast<float>(back->image->mHeight);
    const float r = static_cast<float>(radius);
    const auto vertex = [&](float px, float py) {
        TriVertex v;
        v.x = px;
        v.y = py;
        // Texture coordinates are the vertex's offset from the back image's place, divided by its
        // size, so the lens shows the part of the back picture that lies beneath it.
        v.u = (px - back->x) / backWidth;
        v.v = (py - back->y) / backHeight;
        return v;
    };
    // The angle is summed in double so that the last edge lands on a full turn. With 10 parts and
    // radius 160, the first triangle runs from cx, cy + 160 to about cx + 94, cy + 129, 36 degrees
    // on.
    const double step = 2.0 * std::numbers::pi / parts;
    float a = 0.0f;
    double sum = 0.0;
    for (int i = 0; i < parts; ++i) {
        sum += step;
        const float b = static_cast<float>(sum);
        g->DrawTriangleTex(back->image, vertex(cx, cy), vertex(cx + r * std::sin(a), cy + r * std::cos(a)),
                           vertex(cx + r * std::sin(b), cy + r * std::cos(b)));
        a = b;
    }
}

void QstFieldSpyGlass::Draw(Graphics* g)
{
    QstField::Draw(g);
    if (!playable)
        return;
    float cx = 0.0f;
    float cy = 0.0f;
    LensCentre(cx, cy);
    DrawLens(g, cx, cy);
    const float frameWidth = frame->image != nullptr ? static_cast<float>(frame->image->mWidth) : 0.0f;
    const float frameHeight = frame->image != nullptr ? static_cast<float>(frame->image->mHeight) : 0.0f;
    // rx and ry put the frame's centre on the lens, and the scale lines keep their layout offset
    // from the frame.
    const float rx = cx - frameWidth * 0.5f;
    const float ry = cy - frameHeight * 0.5f;
    if (scaleLines->image != nullptr)
        g->DrawImageF(scaleLines->image, scaleLines->x - frame->x + rx, scaleLines->y - frame->y + ry);
    if (glint->image != nullptr) {
        const float w = static_cast<float>(glint->image->mWidth);
        const float h = static_cast<float>(glint->image->mHeight);
        // The glint is centred on the lens and rotated by an angle taken from the lens position,
        // so it shifts as the glass moves.
        g->DrawImageRotated(glint->image, cx - w * 0.5f, cy - h * 0.5f, w * 0.5f, h * 0.5f, nullptr,
                            2.0f * std::atan2(cy, cx - w));
    }
    if (frame->image != nullptr)
        g->DrawImageF(frame->image, rx, ry);
}

} // namespace Tandry
