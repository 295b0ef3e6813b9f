// The one place that turns a "Field" element's "type" into its mini-game.
#pragma once

namespace Tandry {

class QstFieldMinigame;
class QstScene;
class XmlElement;
struct QstScenePicture;

// The mini-game of the element's "type", not yet loaded, owned by the caller;
// null for a field without a type (the caller makes a plain field) and,
// after a report, for a type no game answers to.
QstFieldMinigame* CreateMinigameField(QstScenePicture& picture, XmlElement& element, QstScene* scene);

} // namespace Tandry
