// Notice boxes: a box in the middle of the window, painted straight over the
// last frame (no lock bracket, so it shows at the next refresh), then a pause
// during which no input is read: presses made meanwhile are forgotten.
#include "view/notice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/game_text.h"
#include "gfx/graphics_layer.h"
#include "view/game_window.h"
#include "view/palette.h"

namespace {

struct NoticeText {
    std::uint32_t fill;
    std::string title;
    int titleOffset; // left of the centre
    std::string secondLine = {};
};

// Every title is upper-case ASCII, centred on its 8-pixel characters.
NoticeText centred(std::uint32_t fill, std::string title, std::string secondLine = {})
{
    const int offset = centredTitleOffset(title);
    return {fill, std::move(title), offset, std::move(secondLine)};
}

// Upper case of the ASCII words that go into a title.
std::string upperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

NoticeText noticeText(NoticeForm form, std::uint32_t count)
{
    switch (form) {
    case NoticeForm::Saved:
        return centred(Green, "GESPEICHERT!");
    case NoticeForm::NotSaved:
        return centred(Red, "NICHT GESPEICHERT!");
    case NoticeForm::Reloaded: {
        // The title starts where the saved one does; its spaces move the word right.
        NoticeText reloaded = centred(White, "   GELADEN!");
        reloaded.titleOffset = noticeText(NoticeForm::Saved, 0).titleOffset;
        return reloaded;
    }
    case NoticeForm::DeadEnd:
        return centred(WarningFill, "SACKGASSE!", keyHintLine(UndoKey, "Zug zurueck"));
    case NoticeForm::Unsolvable:
        return centred(WarningFill, "NICHT LOESBAR!", keyHintLine(EditorKey, "Level bearbeiten"));
    case NoticeForm::NoHint:
        return centred(White, "KEIN HINWEIS");
    case NoticeForm::NothingKept:
        return centred(WarningFill, "OHNE SPEICHERN", "Fortschritt geht verloren");
    case NoticeForm::VerdictSolvable:
        return centred(White, "LOESBAR: " + upperCase(stepCount(count)));
    case NoticeForm::VerdictAtMost:
        return centred(White, "LOESBAR IN HOECHSTENS " + std::to_string(count));
    case NoticeForm::VerdictUnsolvable:
        return centred(White, "NICHT LOESBAR!");
    case NoticeForm::VerdictUnknown:
        return centred(White, "UNBEKANNT");
    case NoticeForm::VerdictSolvedAtStart:
        return centred(White, "SCHON BEIM START GELOEST");
    case NoticeForm::Solved:
        break;
    }
    return centred(White, "GRATULATION!");
}

} // namespace

int centredTitleOffset(std::string_view title)
{
    return 4 * static_cast<int>(title.size());
}

void drawNoticeBox(std::uint32_t fill, std::string_view title, int titleOffset, std::string_view secondLine)
{
    const int halfW = static_cast<int>(ScreenWidth / 2);
    const int halfH = static_cast<int>(ScreenHeight / 2);
    const int b = secondLine.empty() ? 16 : 24;
    drawLine(halfW - 120, halfH - 16, halfW + 120, halfH + b, fill, LineKindFilled);
    drawText(halfW - titleOffset, halfH - 4, title, Black);
    if (!secondLine.empty())
        drawText(halfW - 108, halfH + 6, secondLine, Black);
    drawLine(halfW - 119, halfH - 15, halfW + 119, halfH + b - 1, Black, LineKindOutline);
}

void showNotice(NoticeForm form, std::uint32_t moveCount, std::uint32_t elapsedSeconds,
                const std::function<void()>& meanwhile)
{
    const NoticeText text = noticeText(form, moveCount);
    const std::string secondLine = form == NoticeForm::Solved
        ? std::to_string(moveCount) + " Schritte in " + formatElapsed(elapsedSeconds)
        : text.secondLine;
    drawNoticeBox(text.fill, text.title, text.titleOffset, secondLine);
    if (meanwhile) {
        // The rest of the pause in whole milliseconds: on the virtual clock,
        // which work does not advance, that is the whole pause again.
        const double painted = clockSeconds();
        meanwhile();
        const auto spent = static_cast<long long>(std::floor((clockSeconds() - painted) * 1000));
        sleepMs(static_cast<int>(std::clamp<long long>(NoticePause - spent, 0, NoticePause)));
    } else {
        sleepMs(NoticePause);
    }
    // Clicks made while the box showed were never read; after it the game
    // sees the buttons as they are.
    forgetPresses();
}
