/*
 * Chooses the colour of a label's text on a given face colour. Each label gets an ordered list of
 * colour sources; the first whose contrast against the face reaches kReadableContrast wins. If
 * none does, black or white is used, whichever contrasts more. currentSystemColours gathers the
 * system text and hot-light colours and the high-contrast flag that the choice depends on.
 */
#include "platform/win32/label_colours.h"

#include <span>

namespace quarvel::win32 {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

enum class Source { Blue, HotLight, ButtonText };

// The colours a label may take, in the order they are tried.
constexpr Source kText[] = {Source::ButtonText};
constexpr Source kBlueText[] = {Source::Blue, Source::HotLight, Source::ButtonText};
constexpr Source kHighContrastLink[] = {Source::HotLight, Source::ButtonText};

// Normal labels always get button text. Other labels try the fixed blue first unless high contrast
// is on. Under high contrast, only links try the hot-light colour; any other label falls back to
// button text.
std::span<const Source> candidates(const ControlLayout& label, bool highContrast) {
    if (label.colour == TextColour::Normal) return kText;
    if (!highContrast) return kBlueText;
    if (label.link) return kHighContrastLink;
    return kText;
}

COLORREF colourOf(Source source, const SystemColours& system) {
    switch (source) {
        case Source::Blue:
            return kBlue;
        case Source::HotLight:
            return system.hotLight;
        case Source::ButtonText:
            break;
    }
    // ButtonText, and any value the switch does not name, gives the system's button text colour.
    return system.buttonText;
}

// The first of the colours that reads on the face; failing all, black or white.
COLORREF readableColour(std::span<const Source> sources, COLORREF face,
                        const SystemColours& system) {
    for (Source source : sources) {
        const COLORREF colour = colourOf(source, system);
        if (contrastRatio(colour, face) >= kReadableContrast) return colour;
    }
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    // On a tie, black wins.
    return contrastRatio(black, face) >= contrastRatio(white, face) ? black : white;
}

}  // namespace

double contrastRatio(COLORREF first, COLORREF second) {
    auto screen = [](COLORREF colour) {
        // Each channel is scaled from 0–255 to 0–1, so 255 gives 1.0 and 128 gives about 0.502.
        return ScreenColour{GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                            GetBValue(colour) / 255.0};
    };
    return quarvel::contrastRatio(screen(first), screen(second));
}

SystemColours currentSystemColours() {
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof highContrast;
    // High contrast counts only if the query succeeds and the flag is set.
    const bool asked = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast,
                                             &highContrast, 0) != FALSE &&
                       (highContrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    return {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_HOTLIGHT), asked};
}

COLORREF labelTextColour(const ControlLayout& label, COLORREF face, const SystemColours& system) {
    return readableColour(candidates(label, system.highContrast), face, system);
}

COLORREF plainTextColour(COLORREF face, const SystemColours& system) {
    return readableColour(kText, face, system);
}

}  // namespace quarvel::win32
