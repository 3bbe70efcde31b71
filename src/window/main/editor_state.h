#pragma once
// The cheat editor's state: one mode, and the few marks within it. Every control of the "Cheats" and
// "Cheat" frames takes its enabled state, colour and caption from this value (and from the two check
// boxes the user ticks); nothing is read back from the controls.

namespace kiv {

enum class EditorMode {
    Idle,         // nothing can be edited
    GameEditing,  // the selected game's name and ID can be changed (Update renames the game)
    CheatEditing, // the selected cheat's fields can be changed (Update replaces the cheat)
    Adding,       // every field can be edited, Add reads "&Save" and stores a new cheat
};

struct EditorState {
    EditorMode mode = EditorMode::Idle;
    // The green mark of Update: the user changed a field since the editor was last filled.
    bool modified = false;
    // Remove is enabled by each reset of the editor, and disabled when the cheat list is filled again, in
    // the adding mode and after an Update.
    bool removeEnabled = true;
    // Within the cheat fields, the extensions field takes input: the codes hold a wildcard, "Only" is
    // ticked, or the joker was unticked.
    bool extensionsOpen = false;

    bool gameFieldsEnabled() const { return mode == EditorMode::GameEditing || mode == EditorMode::Adding; }
    bool cheatFieldsEnabled() const { return mode == EditorMode::CheatEditing || mode == EditorMode::Adding; }
    bool updateEnabled() const { return mode == EditorMode::GameEditing || mode == EditorMode::CheatEditing; }
    bool adding() const { return mode == EditorMode::Adding; }

    // The state that an editor reset to `mode` starts with.
    static EditorState reset(EditorMode mode) {
        EditorState state;
        state.mode = mode;
        state.extensionsOpen = state.cheatFieldsEnabled();
        return state;
    }
};

} // namespace kiv
