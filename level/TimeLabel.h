#pragma once
// The game's time labels: minutes and seconds, at least two digits each, joined by a colon;
// seconds rounded to the nearest whole (halves to the even one) with 60 carried into the minutes.

#include <string>

namespace gloam {

class TimeLabel {
public:
    // For example 75.6 gives "01:16".
    static std::string minutesSeconds(float seconds);
};

}  // namespace gloam
