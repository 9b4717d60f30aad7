// The help panel's lines below the rules: each key row of the key tables
// gives its own line and the place it takes, and the lines between the keys
// (the mouse, the headings, the editor's mouse) stand here, at their places.
#pragma once

#include <cstdint>
#include <span>

#include "view/help_panel.h"

// The panel's places, page by page, in the order shown.
enum class HelpPlace : std::uint8_t {
    None,
    // The first page, below the rules.
    Mouse,
    Columns,
    Drop,
    Undo,
    Hint,
    Playback,
    Browse,
    Chooser,
    NewLevels,
    Clipboard,
    Reload,
    Save,
    Editor,
    Help,
    Escape,
    EditorMouse,
    EditorNewLevel,
    EditorMode,
    // The second page, its title first.
    SecondTitle,
    ChosenKind,
    Kinds,
    Daily,
    ChooserRow,
    PlaybackTitle,
    PlaybackAtLength,
    TextTitle,
    Copy,
    Paste,
    CopyId,
    NewLevelPanel,
    Answers,
    Back,
};

// A key's lines in the panel: one or more lines, split at '\n'. Keys that
// share a line give the same one, and it shows once.
struct KeyHelp {
    HelpPlace at = HelpPlace::None;
    const char* text = nullptr;
};

// Both pages from the keys' lines, in any order, and the lines between them.
HelpPages helpPagesOf(std::span<const KeyHelp> keys);
