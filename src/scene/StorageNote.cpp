/*
 * Shows a note taken from the files and hides its panel when the time is up; a newer note replaces
 * the text and restarts the full count.
 */
#include "scene/StorageNote.h"

#include "platform/Engine.h"

namespace zel {

void StorageNote::start() {
    if (panel) panel->setActive(false);
}

void StorageNote::update() {
    if (std::optional<std::string> note = engine().files().takePlayerNote()) {
        if (label) label->text = *note;
        if (panel) panel->setActive(true);
        left_ = kShownSeconds;
        return;
    }
    if (!shown()) return;
    // Real time: a paused game does not hold the note up.
    left_ -= engine().time().unscaledDeltaTime();
    if (left_ <= 0.0f) panel->setActive(false);
}

bool StorageNote::shown() const {
    // A missing panel counts as hidden, so update can use the panel after this check.
    return panel && panel->activeSelf();
}

std::string StorageNote::text() const {
    return shown() && label ? label->text : std::string();
}

}  // namespace zel
