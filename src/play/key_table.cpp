// The key tables: each row maps a key to its action, says whether the editor
// ignores it, and gives its line in the README's key table (keyLines) and its
// lines in the help panel (helpPages). Codes are exact: upper case does
// nothing, and keys without a character (the prefix first) go to the named
// table. Escape is the loop's, as it ends the loop; it stands here only for
// its lines.
#include "play/key_table.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/board.h"
#include "core/game_text.h"
#include "generate/level_kinds.h"
#include "gfx/key_names.h"
#include "play/clipboard.h"
#include "play/editor.h"
#include "play/help.h"
#include "play/hints.h"
#include "play/keyboard_play.h"
#include "play/level_chooser.h"
#include "play/level_entry.h"
#include "play/level_making.h"
#include "play/move_history.h"
#include "play/new_level_panel.h"
#include "play/playback.h"
#include "play/progress.h"
#include "view/notice.h"

namespace {

void requestRedraw()
{
    gameState.redrawNeeded = true;
}

// Each key's action takes the argument its table gives; most need none. It
// returns true when it solved the board.

bool keyEditor(int)
{
    toggleEditor();
    requestRedraw();
    return false;
}

bool keyNewLevel(int)
{
    if (gameState.editMode)
        newLevel();
    requestRedraw();
    return false;
}

bool keySave(int)
{
    showNotice(saveBoard() ? NoticeForm::Saved : NoticeForm::NotSaved);
    requestRedraw();
    return false;
}

bool keyReload(int)
{
    if (!gameState.editMode) {
        enterLevel(gameState.currentLevel, {.takeStartLayout = false});
        showNotice(NoticeForm::Reloaded);
    }
    requestRedraw();
    return false;
}

bool keyBoardMode(int)
{
    if (!gameState.editMode)
        return false;
    toggleBoardMode();
    clearHistory();
    requestRedraw();
    return false;
}

bool keyRedo(int)
{
    return redoMove() == 1;
}

// The digit keys: the column's number.
bool keyColumn(int column)
{
    return columnKey(static_cast<std::uint8_t>(column)) == 1;
}

bool keyHint(int)
{
    if (gameState.editMode) {
        showVerdict();
    } else if (showHint()) {
        // A search cut short by the next input showed nothing to use.
        noteHintUsed();
    }
    return false;
}

bool keyHelp(int)
{
    openHelp(helpPages());
    return false;
}

// F5 to F8: a level of each kind, easiest first, which becomes the chosen one.
bool keyKind(int index)
{
    makeLevelOfKind(levelKinds()[static_cast<std::size_t>(index)]);
    return false;
}

// Page Up and Page Down browse as the wheel does: rolledUp.
bool keyBrowse(int rolledUp)
{
    browseLevel(rolledUp != 0);
    return false;
}

// An action that needs no argument and solves nothing.
template <auto Action>
bool plain(int)
{
    Action();
    return false;
}

using KeyAction = bool (*)(int arg);

constexpr bool InPlayOnly = true;
constexpr bool Anywhere = false;

struct KeyCommand {
    int code;
    KeyAction act;
    int arg = 0;
    bool inPlayOnly = false; // does nothing in the editor
    // The key's line in the README's key table; keys with the same line
    // share a row.
    const char* says = nullptr;
    KeyHelp help = {};     // its line on the help panel's first page
    KeyHelp atLength = {}; // its lines on the second page
};

constexpr const char* ColumnSays = "in play: pick that column; with it picked, drop the pick; with another column "
                                   "picked, move that column's top piece here";
constexpr const char* UndoSays = "take the last move back (in play and for right-click moves in the editor)";
constexpr const char* RedoSays = "make the last move taken back again";
constexpr const char* HelpSays =
    "the help panel with the rules, every key and the level's fewest moves; F1 turns to "
    "its second page and back, any other key or click closes it, and only the play aids' keys do "
    "nothing more; Escape quits from it too";
constexpr const char* DropSays = "in play: drop the pick";
constexpr const char* BrowseSays = "in play, while the clock stands: the previous and the next level, as the wheel";
constexpr const char* KindSays =
    "in play: a new level of the kind \"Leicht\", \"Mittel\", \"Schwer\" or \"Erweitert\", which becomes "
    "the chosen one";
constexpr const char* EscapeSays = "quit. Nothing is saved on the way out, and the window's close button does not quit";

// The help lines that several keys share.
constexpr KeyHelp ColumnHelp{HelpPlace::Columns, "  1 bis 8       Säule wählen, abwählen oder Stein dorthin"};
constexpr KeyHelp DropHelp{HelpPlace::Drop, "  0, Leertaste  Wahl aufheben"};
constexpr KeyHelp UndoHelp{HelpPlace::Undo, "  u, Strg+Z     Zug zurück (r, Strg+Y: wiederholen)"};
constexpr KeyHelp BrowseHelp{HelpPlace::Browse, "  Bild auf/ab   voriges/nächstes Level, solange die Zeit steht"};
constexpr KeyHelp NewLevelsHelp{HelpPlace::NewLevels,
                                "  z, t          neues Level (Art: Tab, F5 bis F8); t: Level des Tages"};
constexpr KeyHelp ClipboardHelp{HelpPlace::Clipboard,
                                "  Strg+C/V      Level als Text kopieren / eingefügtes Level spielen"};
constexpr KeyHelp HelpHelp{HelpPlace::Help, "  ?, F1         diese Hilfe; F1: Seite 2, jede andere Taste schließt sie"};
constexpr KeyHelp KindHelp{HelpPlace::Kinds,
                           "  F5 bis F8     neues Level: Leicht, Mittel, Schwer, Erweitert; wird gewählt"};
constexpr KeyHelp EscapeHelp{HelpPlace::Escape, "  Escape        Spiel beenden, auch aus der Hilfe"};

// The game's own commands act whatever else is on screen.
constexpr KeyCommand commandKeys[] = {
    {EditorKey,
     keyEditor,
     0,
     Anywhere,
     "the level editor on or off",
     {HelpPlace::Editor, "  e             Editor an/aus"}},
    {'n',
     keyNewLevel,
     0,
     Anywhere,
     "in the editor: a new level after the last one",
     {HelpPlace::EditorNewLevel, "  n             neues Level"}},
    {'s',
     keySave,
     0,
     Anywhere,
     "save the board as it stands, moves included, as this level's record in `levels.dat` (`GESPEICHERT!`)",
     {HelpPlace::Save, "  s             Level speichern"}},
    {'l',
     keyReload,
     0,
     Anywhere,
     "reload this level from `levels.dat` (`GELADEN!`); moves and clock start again",
     {HelpPlace::Reload, "  l             Level neu laden"}},
    {'x',
     keyBoardMode,
     0,
     Anywhere,
     "in the editor: switch the level between Standard and Extended",
     {HelpPlace::EditorMode, "  x             Standard/Extended umschalten"}},
};

// Play aids: a key that closes the help panel does nothing more.
constexpr KeyCommand aidKeys[] = {
    {UndoKey, plain<undoMove>, 0, Anywhere, UndoSays, UndoHelp},
    {CtrlZ, plain<undoMove>, 0, Anywhere, UndoSays, UndoHelp},
    {'r', keyRedo, 0, Anywhere, RedoSays, UndoHelp},
    {CtrlY, keyRedo, 0, Anywhere, RedoSays, UndoHelp},
    {'h',
     keyHint,
     0,
     Anywhere,
     "in play: a hint, the next move of a shortest solution (red frame: from, green frame and arrow: to); in the "
     "editor: the solver's verdict on the edited level",
     {HelpPlace::Hint, "  h             Hinweis: Säule gewählt, Pfeil aufs Ziel; im Editor: lösbar?"}},
    {'v',
     plain<startPlayback>,
     0,
     InPlayOnly,
     "in play: play a shortest solution from here, a move every 0.4 s, each shown first as a hint; any key or "
     "click stops it and then acts (`v` only stops); the solve counts as hinted",
     {HelpPlace::Playback, "  v             Lösung vorspielen, Zug um Zug; jede Taste hält an"},
     {HelpPlace::PlaybackAtLength,
      "  v             spielt die kürzeste Lösung ab hier vor, alle 0,4 s ein Zug;\n"
      "                jede Taste oder Maustaste hält an und wirkt; v hält nur an.\n"
      "                Die Züge zählen, u nimmt sie zurück; gelöst zählt mit Hinweis."}},
    {'?', keyHelp, 0, Anywhere, HelpSays, HelpHelp},
    {'1', keyColumn, 1, Anywhere, ColumnSays, ColumnHelp},
    {'2', keyColumn, 2, Anywhere, ColumnSays, ColumnHelp},
    {'3', keyColumn, 3, Anywhere, ColumnSays, ColumnHelp},
    {'4', keyColumn, 4, Anywhere, ColumnSays, ColumnHelp},
    {'5', keyColumn, 5, Anywhere, ColumnSays, ColumnHelp},
    {'6', keyColumn, 6, Anywhere, ColumnSays, ColumnHelp},
    {'7', keyColumn, 7, Anywhere, ColumnSays, ColumnHelp},
    {'8', keyColumn, 8, Anywhere, ColumnSays, ColumnHelp},
    {'0', plain<dropPickKey>, 0, Anywhere, DropSays, DropHelp},
    {' ', plain<dropPickKey>, 0, Anywhere, DropSays, DropHelp},
    // The level chooser, a new level and the daily level, and passing
    // levels on.
    {TabKey,
     plain<openChooser>,
     0,
     InPlayOnly,
     "in play: the level chooser",
     {HelpPlace::Chooser, "  Tab           Levelauswahl mit Sternen; Tab, Enter: weiter, wo du warst"},
     {HelpPlace::ChooserRow, "  Tab           Zeile \"Neu:\" mit F5 bis F9; ob heute gelöst, wie viele Tage"}},
    {'z',
     plain<makeLevelOfChosenKind>,
     0,
     InPlayOnly,
     "in play: a new level of the kind chosen last, added to `levels.dat` and entered",
     NewLevelsHelp,
     {HelpPlace::ChosenKind, "  z             neues Level der gewählten Art; mehrmals: bis zu 5 nacheinander"}},
    {'t',
     plain<makeDailyLevel>,
     0,
     InPlayOnly,
     "in play: the level of the day",
     NewLevelsHelp,
     {HelpPlace::Daily, "  t             Level des Tages, für alle gleich; schon da: bleibt, wie es ist"}},
    {CtrlC,
     plain<copyLevel>,
     0,
     InPlayOnly,
     "in play: copy the level's string to the clipboard",
     ClipboardHelp,
     {HelpPlace::Copy, "  Strg+C        Level kopieren, wie es begann"}},
    {CtrlV,
     plain<pasteLevel>,
     0,
     InPlayOnly,
     "in play: add and enter the level string pasted",
     ClipboardHelp,
     {HelpPlace::Paste,
      "  Strg+V        Level einfügen: Ziffern, auch nach \"Level-N:\" wie beim Export;\n"
      "                ein Level ohne Säule oder nicht lösbar wird nicht gespeichert"}},
};

// Aids on keys without a character, by the second character after the prefix.
constexpr KeyCommand namedAidKeys[] = {
    {PageUpKey, keyBrowse, 1, InPlayOnly, BrowseSays, BrowseHelp},
    {PageDownKey, keyBrowse, 0, InPlayOnly, BrowseSays, BrowseHelp},
    {F1Key,
     keyHelp,
     0,
     Anywhere,
     HelpSays,
     HelpHelp,
     {HelpPlace::Back, "  F1            zurück zu Seite 1; jede andere Taste schließt die Hilfe"}},
    {ShiftCtrlCKey,
     plain<copyLevelId>,
     0,
     InPlayOnly,
     "in play: copy a made level's ID to the clipboard (its string for a level without one)",
     {},
     {HelpPlace::CopyId,
      "  Strg+Umsch+C  ID des Levels kopieren (Mittel-48213, Tag-2027-01-03);\n"
      "                Strg+V nimmt auch IDs und macht ihr Level"}},
    {functionKey(5), keyKind, 0, InPlayOnly, KindSays, {}, KindHelp},
    {functionKey(6), keyKind, 1, InPlayOnly, KindSays, {}, KindHelp},
    {functionKey(7), keyKind, 2, InPlayOnly, KindSays, {}, KindHelp},
    {functionKey(8), keyKind, 3, InPlayOnly, KindSays, {}, KindHelp},
    {functionKey(10),
     plain<openNewLevelPanel>,
     0,
     InPlayOnly,
     "in play and in the chooser: the new-level panel, a kind of one's own (\"Eigene\") and a seed to type",
     {},
     {HelpPlace::NewLevelPanel, "  F10           Fenster \"Neues Level\": Art, eigene Art \"Eigene\", Seed"}},
};

// The command of a key's code in a table, none when it has none.
const KeyCommand* commandOf(std::span<const KeyCommand> table, int code)
{
    for (const KeyCommand& command : table)
        if (command.code == code)
            return &command;
    return nullptr;
}

bool run(const KeyCommand* command)
{
    return command && !(command->inPlayOnly && gameState.editMode) && command->act(command->arg);
}

int namedCode(const std::string& key)
{
    return key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0;
}

// The aid a key asks for, none when it asks for none.
const KeyCommand* aidOf(const std::string& key)
{
    if (key[0] == NamedKeyPrefix)
        return commandOf(namedAidKeys, namedCode(key));
    return commandOf(aidKeys, static_cast<unsigned char>(key[0]));
}

} // namespace

bool applyKey(const std::string& key, bool closedOverlay)
{
    clearHint();
    run(commandOf(commandKeys, static_cast<unsigned char>(key[0])));
    return !closedOverlay && run(aidOf(key));
}

KeyAsks keyAsks(const std::string& key)
{
    const KeyCommand* aid = aidOf(key);
    const KeyAction act = aid ? aid->act : nullptr;
    if (act == plain<copyLevel>)
        return KeyAsks::CopyLevel;
    if (act == plain<copyLevelId>)
        return KeyAsks::CopyLevelId;
    if (act == keyHint || act == keyHelp || act == plain<startPlayback>)
        return KeyAsks::AboutTheBoard;
    return KeyAsks::Nothing;
}

std::vector<KeyLine> keyLines()
{
    std::vector<KeyLine> lines;
    const auto add = [&lines](std::span<const KeyCommand> table, const std::string& prefix) {
        for (const KeyCommand& command : table)
            lines.push_back({prefix + static_cast<char>(command.code), command.says, command.help, command.atLength});
    };
    add(commandKeys, "");
    add(aidKeys, "");
    add(namedAidKeys, std::string(1, NamedKeyPrefix));
    lines.push_back({std::string(1, EscapeKey), EscapeSays, EscapeHelp, {}});
    return lines;
}

const HelpPages& helpPages()
{
    static const HelpPages pages = [] {
        std::vector<KeyHelp> helps;
        for (const KeyLine& line : keyLines()) {
            helps.push_back(line.help);
            helps.push_back(line.atLength);
        }
        return helpPagesOf(helps);
    }();
    return pages;
}
