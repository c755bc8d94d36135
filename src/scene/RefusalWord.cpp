// The word that says why a move or a skill was refused: a small pill over the board and the
// bars, laid over whatever refused. Taps go through it to the tower or button under it.
#include "feedback/Refusals.h"
#include "scene/SceneParts.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

void buildRefusalFeedback(Scene& scene, GameObject& canvas) {
    GameObject& owner = ui::element(scene, canvas, "Refusals", {{0.0f, 0.0f}, {0, 0}});
    auto& feedback = owner.addComponent<RefusalFeedback>();
    // Anchored at the canvas's bottom left and placed by its centre's bottom: the word stands
    // just over the point it is shown at.
    Image& pill = ui::panel(scene, canvas, "RefusalWord",
                            {{0.0f, 0.0f}, {420, 84}, {0, 0}, {0.5f, 0.0f}}, style::kRefusal, 42);
    pill.blocksPointer = false;
    Text& word = ui::label(scene, pill.gameObject(), "RefusalText", {{0.5f, 0.5f}, {420, 84}}, "",
                           44, style::kText);
    feedback.word = pill.gameObject();
    feedback.wordText = word;
    pill.gameObject().setActive(false);
}

}  // namespace zel
