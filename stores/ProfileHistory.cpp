/*
 * Keeps undo steps for all profiles in one deque, newest at the back; push trims each profile to
 * kStepsPerProfile steps, and takeLast pops the newest step of any profile.
 */
#include "ProfileHistory.h"

#include <algorithm>

void ProfileHistory::push(int profile, const QByteArray &content)
{
    steps.emplace_back(profile, content);
    // Only this profile is counted: the 21st step of profile 2 drops profile 2's first step, not
    // another profile's.
    if (stepsOf(profile) > kStepsPerProfile) {
        const auto oldest = std::find_if(steps.begin(), steps.end(),
                                         [profile](const auto &step) { return step.first == profile; });
        steps.erase(oldest);
    }
}

std::optional<std::pair<int, QByteArray>> ProfileHistory::takeLast()
{
    if (steps.empty())
        return std::nullopt;
    auto last = std::move(steps.back());
    steps.pop_back();
    return last;
}

int ProfileHistory::stepsOf(int profile) const
{
    return int(std::count_if(steps.cbegin(), steps.cend(),
                             [profile](const auto &step) { return step.first == profile; }));
}
