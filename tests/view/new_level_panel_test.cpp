// The new-level panel over the board, read back from its pixels: box, frame,
// title, one line a field with the cursor's in a red band, the ID, the
// reason in dark red and the keys; and the help panel's level name at the
// right of its title line.
#include <gtest/gtest.h>

#include "core/level_string.h"
#include "gfx/graphics_layer.h"
#include "view/board_view.h"
#include "view/help_panel.h"
#include "view/new_level_panel.h"
#include "view/view_fixture.h"

namespace {

using NewLevelPanelTest = viewtest::ViewTest;
using viewtest::Reference;

TEST_F(NewLevelPanelTest, FieldsCursorIdAndReason)
{
    parseLevelString("31212022210000");
    renderFrame();
    Reference ref(captureScreen());
    const NewLevelPanelContent panel{
        .fields = {{"Art", "Eigene"}, {"Modus", "Standard"}, {"Seed", "neu"}},
        .cursor = 1,
        .idLine = "ID: Eigene-S4x4+2z11-16-(neuer Seed)",
        .reason = "Nicht machbar: so gebaut braucht kein Level 40 Züge",
    };
    // Title, a blank line, three fields, ID, reason, keys: 14 pixels apart from y 48.
    const int bottom = 40 + 16 + 14 * 8;
    ref.fill(150, 40, 750, bottom, 0xFFFFFF);
    ref.text(158, 48, NewLevelPanelTitle, 0x000000);
    ref.text(158, 76, "Art", 0x000000);
    ref.text(286, 76, "Eigene", 0x000000);
    ref.fill(156, 87, 744, 100, 0xC00000);
    ref.text(158, 90, "Modus", 0xFFFFFF);
    ref.text(286, 90, "Standard", 0xFFFFFF);
    ref.text(158, 104, "Seed", 0x000000);
    ref.text(286, 104, "neu", 0x000000);
    ref.text(158, 118, panel.idLine, 0x000000);
    ref.text(158, 132, panel.reason, 0x8B0000);
    ref.text(158, 146, "Pfeile: Feld, Wert  Rad: Wert  Enter: machen  F10, Tab: zurück", 0x000000);
    ref.outline(151, 41, 749, bottom - 1, 0x000000);
    renderFrame({.newLevel = &panel});
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

TEST_F(NewLevelPanelTest, TheHelpPanelNamesTheLevelBesideItsTitle)
{
    parseLevelString("31212022210000");
    const HelpPanelText plain{"Beste Lösung: 3 Schritte", ""};
    renderFrame({.help = &plain});
    Reference ref(captureScreen());
    const HelpPanelText named{"Beste Lösung: 3 Schritte", "", 1, "Level 123: Mittel-48213"};
    const std::string name = named.levelName;
    ref.text(770 - 8 - 8 * static_cast<int>(name.size()), 12, name, 0x000000);
    renderFrame({.help = &named});
    EXPECT_TRUE(viewtest::sameFrame(captureScreen(), ref.image()));
}

} // namespace
