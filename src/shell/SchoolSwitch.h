#pragma once
// Steps the school switch and the child switch share, once the new school is stored as
// "SchoolID_User".
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

class GetUserData;

// A chooser's own guard against a second tap: from a switch until its way back has run, more
// taps change nothing. Any other page's pending back step does not hold it.
class SwitchGuard {
public:
    static constexpr double kWayBackSeconds = 0.5;
    bool TryBegin(const Engine& engine) {
        if (engine.time() < until_) return false;
        until_ = engine.time() + kWayBackSeconds;
        return true;
    }

private:
    double until_ = -1;
};

// The new school's tree: the saved document when there is one, else a download.
void TakeSchoolTree(Component& from, const std::string& schoolid);
// The user's class progress in the new school: the saved document when there is one, else a
// download, so that the progress shown never belongs to the school that was left.
void TakeClassProgress(Component& from, const std::string& schoolid);

// Remote configuration forgets what it found stale: the new school is compared afresh.
void ClearStaleFlags(Component& from);
// The activities page loads again, remote configuration runs its start step for the new
// school and the dashboard is read again.
void ReloadForNewSchool(Component& from);

// Every user header of the scene, and their refresh.
std::vector<Ref<GetUserData>> CollectHeaders(const Component& from);
void RefreshHeaders(const std::vector<Ref<GetUserData>>& headers);
