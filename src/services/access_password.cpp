/*
 * Checks a typed password against two stored hash lines and remembers per level that it matched.
 * The state is in the global AccessPassword: SetAccessPasswordEntry leaves an entry there, and the
 * next AccessPasswordAccepted makes CheckPendingEntry use it up, so one entry is checked at most
 * once. Repeated failures put a growing wait between checks.
 */
#include "services/access_password.h"

#include "platform/app/clock.h"
#include "platform/ini/ini_file.h"
#include "platform/text/password_hash.h"
#include "services/config_files.h"
#include "services/logging.h"

#include <algorithm>

TAccessPassword AccessPassword;

namespace {

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// Match when the entry matches the setting's line; a missing or damaged setting matches nothing.
bool MatchesSetting(const char* key, const std::string& entry, bool& configured)
{
    const std::string line = ConfigIni().ReadString("Security", key, "");
    if (line.empty()) return false;
    switch (pf::CheckPasswordHash(line, entry)) {
    case pf::TPasswordCheck::Match: configured = true; return true;
    case pf::TPasswordCheck::Mismatch: configured = true; return false;
    case pf::TPasswordCheck::BadLine:
        LogWhenEnabled(std::string("AccessPassword:BadSetting-") + key);
        return false;
    }
    return false;
}

void CheckPendingEntry()
{
    TAccessPassword& a = AccessPassword;
    if (!a.EntryPending) return;
    a.EntryPending = false;
    const int64_t now = pf::GetTickCount();
    // A refused entry is used up but does not raise the failure count, so the wait is not
    // extended.
    if (a.ConsecutiveFailures > 0 && now < a.NextCheckAllowedAt) {
        WipeSecret(a.AccessPasswordEntry);
        LogWhenEnabled("AccessPassword:Refused-waitMs=" + std::to_string(a.NextCheckAllowedAt - now));
        return;
    }
    bool configured = false;
    // Both settings are tried even after a match, so one entry can open both levels.
    const bool support = MatchesSetting("SupportPasswordHash", a.AccessPasswordEntry, configured);
    const bool second = MatchesSetting("SecondSupportPasswordHash", a.AccessPasswordEntry, configured);
    WipeSecret(a.AccessPasswordEntry);
    // With no usable setting nothing counts as a failure and no wait starts.
    if (!configured) {
        LogWhenEnabled("AccessPassword:NoSetting");
        return;
    }
    if (support || second) {
        a.SupportAccepted = a.SupportAccepted || support;
        a.SecondSupportAccepted = a.SecondSupportAccepted || second;
        a.ConsecutiveFailures = 0;
        LogWhenEnabled("AccessPassword:Accepted");
        return;
    }
    ++a.ConsecutiveFailures;
    a.NextCheckAllowedAt = now + AccessPasswordRetryDelay(a.ConsecutiveFailures);
    LogWhenEnabled("AccessPassword:Rejected-failures=" + std::to_string(a.ConsecutiveFailures));
}

}  // namespace

int64_t AccessPasswordRetryDelay(int failures)
{
    if (failures <= 0) return 0;
    // 1 failure gives 1000, 3 give 4000, 6 reach 32000 and are cut to 30000; the loop stops there,
    // so large counts cannot overflow.
    int64_t delay = 1000;
    for (int i = 1; i < failures && delay < 30000; ++i)
        delay *= 2;
    return std::min<int64_t>(delay, 30000);
}

void WipeSecret(std::string& text)
{
    // Through volatile the writes must stay, though the text is emptied right after.
    volatile char* p = text.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        p[i] = '\0';
    text.clear();
}

void SetAccessPasswordEntry(const std::string& entry)
{
    TAccessPassword& a = AccessPassword;
    // Wiped first, because assigning a longer text may free the old buffer with its contents.
    WipeSecret(a.AccessPasswordEntry);
    a.AccessPasswordEntry = entry;
    a.EntryPending = true;
}

bool AccessPasswordAccepted(TAccessLevel level)
{
    CheckPendingEntry();
    return level == TAccessLevel::Support ? AccessPassword.SupportAccepted
                                          : AccessPassword.SecondSupportAccepted;
}

void ResetAccessPasswordForTests()
{
    WipeSecret(AccessPassword.AccessPasswordEntry);
    AccessPassword = TAccessPassword{};
}
