/*
 * Turns the command line into a HordeOptions, starting from the struct's defaults and overwriting
 * a setting per argument. Each argument is split at its first '=' into name and value, and the
 * helpers check number syntax and range. The first argument that fails is logged and ends the
 * parse with nullopt, so a caller never gets half-applied options.
 */
#include "HordeOptions.h"

#include <charconv>
#include <string_view>

#include "platform/core/Log.h"

namespace horde {

namespace {

constexpr int kMaxZombies = 10000;

bool parseInt(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character that doesn't fit, so "12x" parses as 12 and only the
    // end check rejects it. On failure value stays untouched.
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

bool parseCounts(std::string_view text, std::vector<int>& counts) {
    // Clearing first makes a list replace the defaults or an earlier --n instead of adding to
    // them.
    counts.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        int count = 0;
        // Without a comma, substr takes all that is left. "100,,500" fails on its empty item,
        // while "100," passes because the loop ends on empty text.
        if (!parseInt(text.substr(0, comma), 1, kMaxZombies, count)) return false;
        counts.push_back(count);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return !counts.empty();
}

}  // namespace

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Paths: return "paths";
        case Mode::Crowd: return "crowd";
        case Mode::Brains: return "brains";
    }
    return "?";
}

std::optional<HordeOptions> HordeOptions::parse(int argc, const char* const* argv) {
    HordeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // A bare "--frames" gets an empty value, which parseInt rejects.
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : arg.substr(equals + 1);
        bool ok = true;
        if (name == "--mode") {
            if (value == "paths") {
                options.modes = {Mode::Paths};
            } else if (value == "crowd") {
                options.modes = {Mode::Crowd};
            } else if (value == "brains") {
                options.modes = {Mode::Brains};
            } else if (value == "both") {
                // Covers Paths and Crowd only; Brains has to be asked for by name.
                options.modes = {Mode::Paths, Mode::Crowd};
            } else {
                ok = false;
            }
        } else if (name == "--n") {
            ok = parseCounts(value, options.zombieCounts);
        } else if (name == "--frames") {
            ok = parseInt(value, 1, 1000000, options.frames);
        } else if (name == "--warmup") {
            ok = parseInt(value, 0, 1000000, options.warmup);
        } else if (name == "--content") {
            options.content = value;
            ok = !value.empty();
        } else if (arg == "--phases") {
            // Matched on the whole argument, so "--phases=1" is refused.
            options.phases = true;
        } else {
            ok = false;
        }
        if (!ok) {
            platform::logError("bench_horde: argument '", arg,
                               "' is not understood; expected --mode=paths|crowd|brains|both, --n=LIST (1..",
                               kMaxZombies, " each, comma-separated), --frames=COUNT, --warmup=COUNT, --phases or "
                               "--content=PATH; "
                               "nothing is run");
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace horde
