// The keyboard of a desktop player: 1 to 5 tap the towers from the left (lift, then drop), the
// left and right arrows choose a tower and Enter taps it, Space calls a wave and Esc pauses.
// Each key reaches the game the way a player's finger would: a tower key taps the tower (so a
// screen or panel over it takes the tap, and the physics steps see it however short), and a
// button key clicks the button only where a tap could reach it. F11 (full screen) is the
// window's own.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Input.h"

namespace zel {

class KeyboardControls : public Component {
  public:
    // Authored: the marker over the tower the arrows have chosen (hidden until they are used).
    Handle<GameObject> cursor;
    float cursorHeight = 0.75f;  // above the tower's top block, in world units

    // The tower the arrows have chosen, 0 the leftmost; -1 until an arrow is pressed.
    int chosenTower() const { return chosen_; }

    void start() override;
    void update() override;

  private:
    // A tap at tower i's touch point, when the game runs and the pointer is free.
    void tapTower(int index);
    void moveCursor(int step);
    void placeCursor();
    int chosen_ = -1;
};

// The keys' lines of the settings panel: what each key does, from top (reference units below
// the panel's top) down, keyboardHelpHeight() high.
float keyboardHelpHeight();
void addKeyboardHelp(Scene& scene, GameObject& panel, float top);

}  // namespace zel
