#pragma once

#include <QByteArray>

#include <deque>
#include <optional>
#include <utility>

// What each profile file held before the user's last changes, newest last,
// so that a change, a reset or an import can be taken back. Kept for the
// run only: kStepsPerProfile steps of each profile, the oldest dropped first.
class ProfileHistory
{
public:
    static constexpr int kStepsPerProfile = 20;

    void push(int profile, const QByteArray &content);
    // The newest step of any profile: (profile, content before it).
    std::optional<std::pair<int, QByteArray>> takeLast();
    bool isEmpty() const { return steps.empty(); }
    int stepsOf(int profile) const;

private:
    std::deque<std::pair<int, QByteArray>> steps;
};
