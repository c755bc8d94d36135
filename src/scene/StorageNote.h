// The note that tells the player their progress may not be kept: another game owns the data
// folder (or the page is open in another tab), a stored file cannot be read, or the storage
// refuses writes. The files hand the note out once a run; it shows for a few seconds of real
// time at the top of the screen, over every screen, and never stands between a finger and a
// button.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace zel {

class StorageNote : public Component {
  public:
    static constexpr float kShownSeconds = 6.0f;

    Handle<GameObject> panel;
    Handle<Text> label;

    void start() override;
    void update() override;

    bool shown() const;
    std::string text() const;

  private:
    float left_ = 0.0f;
};

}  // namespace zel
