// The help panel's pages: the keys' lines and the lines between them, sorted
// by their places; a line that several keys give shows once.
#include "play/help_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The lines that name no key of the tables.
constexpr KeyHelp Between[] = {
    {HelpPlace::Mouse,
     "\n"
     "Maus\n"
     "  Linksklick    Säule wählen; daneben: Wahl aufheben\n"
     "  Ziehen        mit der linken Taste: obersten Stein auf die Zielsäule\n"
     "  Rechtsklick   obersten Stein der gewählten Säule hierher\n"
     "  Mausrad       voriges/nächstes Level, solange die Zeit steht\n"
     "Tasten"},
    {HelpPlace::EditorMouse, "Im Editor: Linksklick wählt Säule oder Feld, das Mausrad ändert es"},
    {HelpPlace::SecondTitle,
     "FARBSTAPEL - HILFE, SEITE 2\n"
     "\n"
     "Neue Level (im Spiel und in der Levelauswahl)"},
    {HelpPlace::PlaybackTitle, "Lösung vorspielen"},
    {HelpPlace::TextTitle, "Level als Text"},
    {HelpPlace::Answers, "Antworten oben über dem Brett sagen, was geschah; sie gehen nach 2 Sekunden.\n"},
};

// Empty pieces are kept as blank lines: "\nMaus" gives "" and "Maus", and a text ending in '\n'
// gives a blank line last. With no '\n' left, substr takes the whole rest.
void addLines(std::vector<std::string>& page, std::string_view text)
{
    for (;;) {
        const std::size_t end = text.find('\n');
        page.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

} // namespace

HelpPages helpPagesOf(std::span<const KeyHelp> keys)
{
    std::vector<KeyHelp> lines(std::begin(Between), std::end(Between));
    // A key without a help line has place None and a null text; it must stay out, as strcmp below
    // needs a real string.
    for (const KeyHelp& key : keys)
        if (key.at != HelpPlace::None && key.text)
            lines.push_back(key);
    // Stable, so lines at the same place keep the order of the tables.
    std::stable_sort(lines.begin(), lines.end(), [](const KeyHelp& a, const KeyHelp& b) { return a.at < b.at; });
    HelpPages pages;
    const KeyHelp* last = nullptr;
    for (const KeyHelp& line : lines) {
        // Only the last line kept is compared, so equal lines must be neighbours to show once: the
        // digit keys 1 to 8 give one line, but A, B, A at one place would show all three.
        if (last && last->at == line.at && std::strcmp(last->text, line.text) == 0)
            continue;
        last = &line;
        // The order of HelpPlace decides the page: SecondTitle and all places after it go to the
        // second.
        addLines(line.at < HelpPlace::SecondTitle ? pages.first : pages.second, line.text);
    }
    return pages;
}
