// The handlers the play scene's buttons are bound to: one table from each handler's name (the
// name a button carries, and the name the headless `button` command asks for) to the manager's
// member function it calls. A button's click is built from this table, so its name and what it
// does cannot disagree.
#pragma once

#include <functional>
#include <string>

namespace zel {

class M_Input;
class M_Level;
class M_Settings;

// The managers' handlers, reached when a button is clicked (the managers exist by then).
struct Handlers {
    std::function<M_Input*()> input;
    std::function<M_Level*()> level;
    std::function<M_Settings*()> settings;
};

struct ButtonHandler {
    const char* name;
    // Calls the member function with the button's argument ("5" for PlayButton(5), "1" for
    // PauseButton(true)).
    void (*call)(const Handlers& on, const std::string& argument);
};

// The handler of that name, or null when no button may be bound to it.
const ButtonHandler* findButtonHandler(const std::string& name);

// What a button bound to the handler and its argument does when clicked. An unknown handler is
// a wiring error: it is reported here, and the button does nothing.
std::function<void()> buttonAction(const Handlers& on, const std::string& handler,
                                   const std::string& argument);

}  // namespace zel
