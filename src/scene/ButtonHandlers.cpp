/*
 * Links the text a button carries to a call on one of three managers. Building an action looks the
 * name up in the table once; clicking it then fetches the manager, parses the argument if the
 * handler uses one, and makes the call. Because the manager is fetched at each click, actions can
 * be built before the managers exist. A missing manager turns the click into a no-op.
 */
#include "scene/ButtonHandlers.h"

#include <charconv>

#include "controller/M_Input.h"
#include "feedback/M_Settings.h"
#include "game/M_Level.h"
#include "platform/Wiring.h"

namespace zel {
namespace {

// A whole-number argument, such as the start number of PlayButton; a bad one is a wiring error
// and reads as 0.
int intArgument(const std::string& handler, const std::string& argument) {
    int value = 0;
    auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    // The number must fill the whole text, so trailing characters are reported, as are an empty
    // argument, a leading space or plus sign, and a value too large for int.
    if (error != std::errc() || end != argument.data() + argument.size())
        reportMissing("a whole-number argument for " + handler + " (got \"" + argument + "\")");
    return value;
}

// Each of these three getters can return null, so the callers test the result before using it.
M_Level* level(const Handlers& on) {
    return wired(on.level(), "M_Level for a button");
}
M_Input* input(const Handlers& on) {
    return wired(on.input(), "M_Input for a button");
}
M_Settings* settings(const Handlers& on) {
    return wired(on.settings(), "M_Settings for a button");
}

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A new button handler needs an entry here; names must match exactly, including case.
constexpr ButtonHandler kButtonHandlers[] = {
    {.name = "PlayButton",
     .call =
         [](const Handlers& on, const std::string& argument) {
             // The manager is looked up first, so without one the argument is not parsed or
             // reported.
             if (M_Level* l = level(on)) l->PlayButton(intArgument("PlayButton", argument));
         }},
    {.name = "PlayButtonForLevelFake",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Level* l = level(on)) l->PlayButtonForLevelFake();
         }},
    {.name = "nextButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Level* l = level(on)) l->nextButton();
         }},
    {.name = "restartButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Level* l = level(on)) l->restartButton();
         }},
    {.name = "PauseButton",
     .call =
         [](const Handlers& on, const std::string& argument) {
             // "0" resolves to false and other whole numbers to true; the word "true" is not a
             // number and is reported.
             if (M_Level* l = level(on)) l->PauseButton(intArgument("PauseButton", argument) != 0);
         }},
    {.name = "NewSetButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Input* in = input(on)) in->NewSetButton();
         }},
    {.name = "BombSkillButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Input* in = input(on)) in->BombSkillButton();
         }},
    {.name = "ChangeSkillButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Input* in = input(on)) in->ChangeSkillButton();
         }},
    {.name = "ShuffleSkillButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Input* in = input(on)) in->ShuffleSkillButton();
         }},
    {.name = "SettingsBarButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Settings* s = settings(on)) s->SettingsBarButton();
         }},
    {.name = "SoundButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Settings* s = settings(on)) s->SoundButton();
         }},
    {.name = "HapticButton",
     .call =
         [](const Handlers& on, const std::string&) {
             if (M_Settings* s = settings(on)) s->HapticButton();
         }},
};

}  // namespace

const ButtonHandler* findButtonHandler(const std::string& name) {
    // The pointer returned refers to the static table, so it stays valid for the whole run.
    for (const ButtonHandler& handler : kButtonHandlers)
        if (name == handler.name) return &handler;
    return nullptr;
}

std::function<void()> buttonAction(const Handlers& on, const std::string& handler,
                                   const std::string& argument) {
    const ButtonHandler* bound = wired(findButtonHandler(handler), "the button handler " + handler);
    // An empty function, not one that does nothing: calling it directly throws
    // std::bad_function_call, so test it first.
    if (!bound) return {};
    // The getters and the argument are copied into the closure, which may therefore outlive the
    // caller's strings and Handlers object. What the getters themselves refer to must still exist
    // at the click.
    return [on, bound, argument] { bound->call(on, argument); };
}

}  // namespace zel
