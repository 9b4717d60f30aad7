// The help panel in the main loop: ? and F1 open it over the board with the
// fewest moves of the level's start layout; the next key or button press
// only closes it; the clock goes on beneath it.
#include "play/loop_fixture.h"

#include "gfx/font8x8.h"
#include "play/help.h"
#include "play/hints.h"
#include "play/key_table.h"
#include "play/progress.h"
#include "view/help_panel.h"

namespace {

// Two bytes: 0xff announces a function key and the semicolon is its code. The hex escape ends at
// the semicolon because that is no hex digit.
constexpr const char* F1 = "\xff;";

// Compares whole frames with references painted here, so a stray pixel outside the panel fails a
// test as well.
class HelpTest : public SolverLoopTest {
protected:
    // The Standard example's frame with the clock standing and no tiles.
    static viewtest::Reference boardFrame(const std::string& moves = "Schritte:       0",
                                          const std::string& time = "Zeit:< WARTE >")
    {
        // Painted from back to front: the background over the whole window, then the status bar.
        // Callers add a selection box next and the panel last.
        viewtest::Reference ref;
        ref.fill(0, 0, 899, 399, 0x7B4612);
        ref.statusBar("LEVEL:   1", moves, time);
        return ref;
    }

    // The panel: white from (130, 4) down to its bottom, a black frame one
    // pixel inside, lines 11 pixels apart from (138, 12): the rules of the
    // mode on screen, the key list, the last one or two given.
    static void panel(viewtest::Reference& ref, const std::string& lastLine, BoardMode mode = Standard,
                      const std::string& bestLine = "")
    {
        // The bottom edge is asked of the panel's own code with the same texts, so it follows the
        // number of lines. The places of the lines are worked out here instead.
        const int bottom = helpPanelBottom(mode, {lastLine, bestLine, 1, "", &helpPages()});
        ref.fill(130, 4, 770, bottom, 0xFFFFFF);
        // With r rule lines and k key lines the last line stands at 12 + 11 * (r + k), and the
        // player's best 11 pixels below it.
        int y = 12;
        for (const char* line : helpRuleLines(mode)) {
            ref.text(138, y, line, 0x000000);
            y += 11;
        }
        for (const std::string& line : helpPages().first) {
            ref.text(138, y, line, 0x000000);
            y += 11;
        }
        ref.text(138, y, lastLine, 0x000000);
        ref.text(138, y + 11, bestLine, 0x000000);
        ref.outline(131, 5, 769, bottom - 1, 0x000000);
    }
};

// German with its umlauts, naming every mouse action and key.
TEST(HelpPanelText, NamesEveryInputInGerman)
{
    // Lines are joined with a break between them, so a word searched for below must lie within one
    // line and cannot arise from the end of one and the start of the next.
    std::string all;
    for (const std::string& line : helpPages().first)
        all += line + "\n";
    // One-letter keys are searched with the blanks around them, as in the key column; a bare h or
    // e would be found inside nearly every word.
    for (const char* input :
         {"Linksklick", "Ziehen",    "Rechtsklick", "Mausrad",     "1 bis 8",  "0, Leertaste",
          "u, Strg+Z",  "r, Strg+Y", "  h ",        "Bild auf/ab", "  l ",     "  s ",
          "  e ",       "?, F1",     "Escape",      "  n ",        "  x ",     "Säule",
          "zurück",     "nächstes",  "schließt",    "  z, t ",     "Strg+C/V", "Tab, Enter: weiter, wo du warst"})
        EXPECT_NE(all.find(input), std::string::npos) << input;
    for (const char* ascii : {"Saeule", "zurueck", "naechstes", "schliesst", "waehlen"})
        EXPECT_EQ(all.find(ascii), std::string::npos) << ascii;
    // Printable ASCII or a letter the font draws; no control character.
    const std::string_view text = all;
    // The loop has no step of its own: nextCodePoint moves at past the character it reads, which
    // for an umlaut in UTF-8 is two bytes.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        // An empty glyph marks a character the font cannot draw. The space has an empty glyph too,
        // so the range from 32 to 126 has to let it through.
        EXPECT_TRUE(c == U'\n' || (c >= 32 && c < 127) || glyphFor(c) != Glyph{}) << static_cast<std::uint32_t>(c);
    }
}

// The mode on screen first, in up to four lines, then the other mode's rule
// in one, then how a move is made; all of it inside the panel at scale 1,
// above the status bar.
TEST(HelpPanelText, RulesOfTheModeOnScreenFitThePanel)
{
    // For each mode: how its own rule begins, how the other mode's rule begins, and a phrase its
    // own rule must contain.
    struct {
        BoardMode mode;
        const char* first;
        const char* other;
        const char* says;
    } modes[] = {
        {Standard, "Standard: ", "Extended: ", "fremden Stein"},
        {Extended, "Extended: ", "Standard: ", "Sockel einen Stein seiner Farbe"},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.first);
        const std::vector<const char*> rules = helpRuleLines(m.mode);
        // The heading, two to four lines for the mode on screen, one for the other mode and one
        // for the move: 1 + 2 + 1 + 1 = 5 at least, 1 + 4 + 1 + 1 = 7 at most.
        ASSERT_GE(rules.size(), 5u);
        ASSERT_LE(rules.size(), 7u);
        EXPECT_STREQ(rules.front(), "FARBSTAPEL - HILFE");
        // rfind with position 0 can match at the very start alone, so this asks whether the line
        // begins with the mode's name.
        EXPECT_EQ(std::string(rules[1]).rfind(m.first, 0), 0u);
        std::string own;
        std::size_t i = 1;
        // Starts behind the heading and stops at the other mode's line, so i - 1 lines belong to
        // the mode on screen. With three of them i ends at 4, and the two lines left make six in
        // all.
        for (; i < rules.size() && std::string(rules[i]).rfind(m.other, 0) != 0; ++i)
            own += rules[i];
        EXPECT_GE(i - 1, 2u) << "the mode on screen in two to four lines";
        EXPECT_LE(i - 1, 4u);
        EXPECT_NE(own.find(m.says), std::string::npos);
        ASSERT_EQ(i + 2, rules.size()) << "the other mode in one line, then the move";
        EXPECT_STREQ(rules.back(), "Zug: Säule wählen, dann Rechtsklick aufs Ziel, hinziehen oder Ziffer.");

        std::vector<const char*> all = rules;
        for (const std::string& line : helpPages().first)
            all.push_back(line.c_str());
        all.push_back("Beste Lösung: höchstens 9999 Schritte");
        for (const char* line : all) {
            // Text starts at x 138 and must end by 762, which leaves room for 624 / 8 = 78
            // characters. Cells are counted, not bytes, since an umlaut takes two bytes but one
            // cell.
            EXPECT_LE(138 + 8 * static_cast<int>(textCells(line)), 770 - 8) << line;
            const std::string_view text = line;
            for (std::size_t at = 0; at < text.size();) {
                const char32_t c = nextCodePoint(text, at);
                EXPECT_TRUE(c == U' ' || glyphFor(c) != Glyph{}) << "a character the font lacks in: " << line;
            }
        }
        // Both closing lines are given, which makes the panel as tall as it gets on this page.
        const HelpPanelText longest{"Beste Lösung: höchstens 9999 Schritte",
                                    "Deine Bestleistung: 9999 Schritte (1:02:05)", 1, "", &helpPages()};
        EXPECT_LT(helpPanelBottom(m.mode, longest), 380) << "above the status bar, with the player's best too";
    }
}

TEST(HelpPanelText, NamesTheLevelChooser)
{
    bool named = false;
    for (const std::string& line : helpPages().first)
        named = named || line.starts_with("  Tab ");
    EXPECT_TRUE(named);
}

TEST_F(HelpTest, PlayerBestForALevelSolvedBefore)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game is started and can read it.
    std::ofstream("progress.txt") << "farbstapel progress 1\n"
                                  << StandardExample
                                  << " moves=23 time=65 fastest=40 solves=2 hint=no optimum=proven:3\n";
    start({StandardExample, ExtendedExample});
    replay(Script().key("?"));
    viewtest::Reference ref = boardFrame();
    // The 65 seconds that go with the 23 moves show as 1:05. The fastest time, 40, belongs to
    // another record and must not appear here.
    panel(ref, "Beste Lösung: 3 Schritte", Standard, "Deine Bestleistung: 23 Schritte (1:05)");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));

    // Level 2 was never solved: no such line.
    replay(Script().key("?").roll(-1).key("?"));
    // The panel was open, so the first ? closes it, the wheel goes on to level 2, and the second ?
    // opens it there.
    EXPECT_TRUE(helpPanelShown());
    EXPECT_EQ(playerBestLine(findProgress(progressBook(), gameState.startLayout)), "");
}

TEST(PlayerBestLine, ShowsTheFewestMovesAndTheirTime)
{
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5, hence 1:02:05. Below an hour the hours are left out,
    // as in the 1:05 of the test above.
    const LevelProgress solved = progressOfSolve(7, 3725, true);
    const LevelProgress never;
    EXPECT_EQ(playerBestLine(&solved), "Deine Bestleistung: 7 Schritte (1:02:05)");
    // A record without a solve and no record at all both give an empty line, so callers may pass
    // on what findProgress returns without a test for null.
    EXPECT_EQ(playerBestLine(&never), "");
    EXPECT_EQ(playerBestLine(nullptr), "");
}

TEST_F(HelpTest, QuestionMarkOpensThePanelWithTheFewestMoves)
{
    start({StandardExample});
    replay(Script().key("?"));
    EXPECT_TRUE(helpPanelShown());
    // The wording is checked literally here because panel() takes its rule lines from
    // helpRuleLines and would follow a changed text without failing.
    ASSERT_STREQ(helpRuleLines(Standard)[1], "Standard: Die Farbe im Fuß einer Säule ist ihre Zielfarbe. Gelöst, wenn");
    viewtest::Reference ref = boardFrame();
    panel(ref, "Beste Lösung: 3 Schritte");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
    EXPECT_EQ(noticesShown(), 0);
}

TEST_F(HelpTest, FewestMovesOfTheExtendedExampleByF1)
{
    start({ExtendedExample});
    // The singular Schritt is part of what is compared below, and so is the order of the rules:
    // Extended stands first since the level sets that mode.
    replay(Script().idle().key(F1));
    viewtest::Reference ref;
    ref.fill(0, 0, 899, 399, 0x7B4612);
    ref.statusBar("LEVEL:   1", "Schritte:       0", "Zeit:< WARTE >");
    panel(ref, "Beste Lösung: 1 Schritt", Extended);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

// Two columns that can only trade their top pieces, proven unsolvable.
TEST_F(HelpTest, UnsolvableLevelSaysNichtLoesbar)
{
    start({"21022110"});
    replay(Script().key("?"));
    viewtest::Reference ref = boardFrame();
    panel(ref, "Beste Lösung: nicht lösbar");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

// The line counts from the layout the level was entered with, and the board
// on screen stays as it was played.
TEST_F(HelpTest, FromTheStartLayoutNotThePosition)
{
    start({StandardExample});
    // Moving 3 to 2 would solve the level from here, so a count from the position on screen would
    // say one move. The line must still say three.
    replay(Script().move(1, 3).move(2, 1).key("?"));
    EXPECT_EQ(formatLevelString(), "31211022200002");
    viewtest::Reference ref = boardFrame("Schritte:       2", "Zeit: 00:00:00");
    // Column 2 is still picked from the last move. Its box goes in before the panel, which covers
    // part of it: the box spans x 146 to 245 and the panel begins at 130.
    ref.outline(146, 25, 245, 365, 0xFF0000);
    panel(ref, "Beste Lösung: 3 Schritte");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

// Each of these play aids closes the panel, does nothing else and draws the
// plain frame.
struct CloseCase {
    const char* name;
    Script script;
};

class HelpCloseTest : public HelpTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(HelpCloseTest, ClosesAndDoesNothingElse)
{
    // The second level gives Page Down somewhere to go; with a single level the check that level 1
    // stays would prove nothing.
    start({StandardExample, ExtendedExample});
    replay(Script().key("?"));
    ASSERT_TRUE(helpPanelShown());
    // Replays a copy, so the script held in the test's parameter stays as it was.
    ASSERT_TRUE(replay(Script(GetParam().script)));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(formatLevelString(), StandardExample);
    // Catches both the digit, which would pick column 1, and the hint, which would pick the column
    // its move starts from.
    EXPECT_EQ(gameState.selection.selectedColumn, 0);
    EXPECT_EQ(gameState.currentLevel, 1u);
    EXPECT_EQ(gameState.editMode, 0);
    EXPECT_EQ(noticesShown(), 0);
    // The frame also shows that no hint frame or arrow was drawn and that nothing of the panel is
    // left behind.
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), boardFrame().image()));
}

INSTANTIATE_TEST_SUITE_P(Table, HelpCloseTest,
                         testing::Values(CloseCase{"Digit", Script().key("1")}, CloseCase{"Hint", Script().key("h")},
                                         CloseCase{"Undo", Script().key("u")},
                                         CloseCase{"PageDown",
                                                   Script().key("\xff"
                                                                "Q")},
                                         CloseCase{"QuestionMark", Script().key("?")},
                                         CloseCase{"IgnoredKey", Script().key("q")}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The game's own keys, buttons and wheel close the panel and act as always.
TEST_F(HelpTest, EscapeStillEndsTheGame)
{
    start({StandardExample});
    replay(Script().key("?"));
    // replay returns false once the loop has ended, so here a false result is the success.
    EXPECT_FALSE(replay(Script().key("\x1b")));
}

TEST_F(HelpTest, CommandKeysActAsAlways)
{
    start({StandardExample});
    replay(Script().key("?").key("e"));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.editMode, 1);
    // The editor is still on from the step before, and x switches the board's mode there.
    replay(Script().key("?").key("x"));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(board.mode, Extended);
    replay(Script().key("?").key("s"));
    EXPECT_FALSE(helpPanelShown());
    // Notices are counted from the start of the test, so one in total means that s showed its own
    // while e and x showed none.
    EXPECT_EQ(noticesShown(), 1);
}

TEST_F(HelpTest, ButtonsActAsAlways)
{
    start({StandardExample});
    replay(Script().key("?").pick(1));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.selection.selectedColumn, 1);
    // The pick made by the click before outlasts opening the panel, so this right click on column
    // 3 has a column to move from and makes the move 1 to 3.
    replay(Script().key("?").moveTo(3));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(formatLevelString(), "31210022210002");
}

TEST_F(HelpTest, WheelBrowsesAndClosesThePanel)
{
    start({StandardExample, ExtendedExample});
    // No move has been made, so the clock stands and the wheel may change the level.
    replay(Script().key("?").roll(-1));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.currentLevel, 2u);
}

TEST_F(HelpTest, WheelHeldByTheClockLeavesThePanel)
{
    start({StandardExample, ExtendedExample});
    // The move starts the clock, and while it runs the wheel does not browse. A wheel turn that
    // has no effect on the level leaves the panel open too.
    replay(Script().move(1, 3).key("?").roll(-1));
    EXPECT_TRUE(helpPanelShown());
    EXPECT_EQ(gameState.currentLevel, 1u);
}

TEST_F(HelpTest, ClockGoesOnBeneathThePanel)
{
    start({StandardExample});
    // The 200 idle passes bring the clock to two full seconds, which the status bar has to show
    // although the panel is open.
    replay(Script().move(1, 3).key("?").idle(200));
    EXPECT_TRUE(helpPanelShown());
    viewtest::Reference ref = boardFrame("Schritte:       1", "Zeit: 00:00:02");
    // Column 1 keeps its pick after the move, so its red box is expected again, partly hidden by
    // the panel drawn after it.
    ref.outline(46, 25, 145, 365, 0xFF0000);
    panel(ref, "Beste Lösung: 3 Schritte");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

TEST_F(HelpTest, OpensInTheEditorToo)
{
    start({StandardExample});
    // The ? acts here as it does in play, where h would give the verdict's notice instead of a
    // hint.
    replay(Script().key("e").key("?"));
    EXPECT_TRUE(helpPanelShown());
    replay(Script().key("u"));
    EXPECT_FALSE(helpPanelShown());
}

// The number of moves stands for the length of the solution found; zero means that the search came
// back with none.
struct LineCase {
    const char* name;
    SolveStatus status;
    int moves;
    const char* line;
};

class FewestMovesLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(FewestMovesLineTest, ReadsTheResult)
{
    const LineCase& c = GetParam();
    SolveResult result;
    result.status = c.status;
    // One move repeated is enough, though it is no real solution: the expected lines depend on the
    // status and the number of moves.
    result.moves.assign(static_cast<std::size_t>(c.moves), LevelMove{1, 2});
    EXPECT_EQ(fewestMovesLine(result), c.line);
}

// Unproven splits in two: with moves found their number is an upper bound, höchstens 31, and
// without them the answer is unbekannt. A single move takes the singular with either wording.
INSTANTIATE_TEST_SUITE_P(
    Table, FewestMovesLineTest,
    testing::Values(LineCase{"Proven", SolveStatus::Optimal, 14, "Beste Lösung: 14 Schritte"},
                    LineCase{"Unproven", SolveStatus::Unproven, 31, "Beste Lösung: höchstens 31 Schritte"},
                    LineCase{"NoneFound", SolveStatus::Unproven, 0, "Beste Lösung: unbekannt"},
                    LineCase{"One", SolveStatus::Optimal, 1, "Beste Lösung: 1 Schritt"},
                    LineCase{"AtMostOne", SolveStatus::Unproven, 1, "Beste Lösung: höchstens 1 Schritt"},
                    LineCase{"Unsolvable", SolveStatus::Unsolvable, 0, "Beste Lösung: nicht lösbar"}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(HelpTest, UnderTheHintLimits)
{
    start({StandardExample});
    SolveLimits none;
    // With no time at all the search ends without a solution or a proof, which reads as unbekannt.
    // The panel's search thus obeys the limits set for the hints.
    none.maxSeconds = 0;
    setHintLimits(none);
    replay(Script().key("?"));
    viewtest::Reference ref = boardFrame();
    panel(ref, "Beste Lösung: unbekannt");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

} // namespace

namespace {

// The second page: the new levels, playing the solution and the clipboard,
// in the font's characters and inside the panel above the status bar.
TEST(HelpPanelText, SecondPageTellsTheNewKeysAndFits)
{
    std::string all;
    for (const std::string& line : helpPages().second) {
        all += line + "\n";
        // The same width as on the first page: 78 characters of 8 pixels from x 138.
        EXPECT_LE(138 + 8 * static_cast<int>(textCells(line)), 770 - 8) << line;
        const std::string_view text = line;
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = nextCodePoint(text, at);
            EXPECT_TRUE(c == U' ' || glyphFor(c) != Glyph{}) << "a character the font lacks in: " << line;
        }
    }
    // The blanks in front tie a key to the start of its line, so a mention in running text does
    // not count.
    for (const char* input : {"  z ", "  F5 bis F8 ", "  t ", "  v ", "  Strg+C ", "  Strg+V ", "Neu:", "  F1 "})
        EXPECT_NE(all.find(input), std::string::npos) << input;
    // The 2 selects the second page. Both closing lines are given again, as they stand below
    // either page and add to its height.
    const HelpPanelText longest{"Beste Lösung: höchstens 9999 Schritte", "Deine Bestleistung: 9999 Schritte (1:02:05)",
                                2, "", &helpPages()};
    EXPECT_LT(helpPanelBottom(Standard, longest), 380);
}

TEST(HelpPanelText, FirstPageNamesVAndSaysEscapeEndsTheGame)
{
    std::string all;
    for (const std::string& line : helpPages().first)
        all += line + "\n";
    EXPECT_NE(all.find("  v "), std::string::npos);
    // The blanks between key and text are part of the match, so the column in which the
    // explanations start is checked as well.
    EXPECT_NE(all.find("Escape        Spiel beenden, auch aus der Hilfe"), std::string::npos);
    // No line may offer a mouse button as a way to close the panel: a press closes it but also
    // acts on the board.
    EXPECT_EQ(all.find("Maustaste schließt"), std::string::npos);
}

// F1 turns the page and back, with the same last lines; any other key
// closes the panel from either page.
TEST_F(HelpTest, F1TurnsThePage)
{
    start({StandardExample});
    // On a closed panel F1 opens it like ?, but on an open one it turns the page, so it is the one
    // key here that leaves the panel open.
    replay(Script().key("?").key(F1));
    ASSERT_TRUE(helpPanelShown());
    viewtest::Reference ref = boardFrame();
    const int bottom = helpPanelBottom(Standard, {"Beste Lösung: 3 Schritte", "", 2, "", &helpPages()});
    ref.fill(130, 4, 770, bottom, 0xFFFFFF);
    int y = 12;
    // Drawn here and not by panel(), because the second page has no rules of the mode: its own
    // heading is the first line, at y 12.
    for (const std::string& line : helpPages().second) {
        ref.text(138, y, line, 0x000000);
        y += 11;
    }
    ref.text(138, y, "Beste Lösung: 3 Schritte", 0x000000);
    ref.outline(131, 5, 769, bottom - 1, 0x000000);
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));

    replay(Script().key(F1));
    viewtest::Reference first = boardFrame();
    panel(first, "Beste Lösung: 3 Schritte");
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), first.image())) << "back on the first page";

    // Goes to the second page again and closes from there. The digit must not pick column 1, just
    // as on the first page.
    replay(Script().key(F1).key("1"));
    EXPECT_FALSE(helpPanelShown());
    EXPECT_EQ(gameState.selection.selectedColumn, 0) << "the key only closed it";
    // The panel is closed at this point, so the first F1 opens it, the second turns the page, and
    // ? closes it.
    replay(Script().key(F1).key(F1).key("?"));
    EXPECT_FALSE(helpPanelShown());
    replay(Script().key("?").key(F1));
    EXPECT_FALSE(replay(Script().key("\x1b"))) << "Escape ends the game from the second page";
}

} // namespace
