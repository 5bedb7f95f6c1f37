#pragma once
// The support access passwords that guard the support-only views (raw terminal, connection settings,
// debug window, the fonts and colours editor, the screen dump key).
//
// The installation keeps only salted hashes of them, in the main configuration file:
//   [Security] SupportPasswordHash, [Security] SecondSupportPasswordHash
// each "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" (platform/text/password_hash.h; installers
// make the line with `mkpackage --hash-password`). No setting: no password is accepted.
//
// The access-password prompt hands its entry (lower case) to SetAccessPasswordEntry; the callers ask
// AccessPasswordAccepted. The first question after an entry checks it against both settings, remembers
// each password it matched for the rest of the run (a password entered once stays accepted) and wipes
// the entry. After a failed check the next check is refused for a delay (1 s, doubled after each further
// failure, at most 30 s) on the program's clock; a refused check derives nothing and wipes the entry too.
#include <cstdint>
#include <string>

enum class TAccessLevel { Support, SecondSupport };

struct TAccessPassword
{
    // The last entry accepted by the prompt, lower case; held only until it has been checked.
    std::string AccessPasswordEntry;
    bool EntryPending = false;
    bool SupportAccepted = false;
    bool SecondSupportAccepted = false;
    int ConsecutiveFailures = 0;
    int64_t NextCheckAllowedAt = 0;  // pf::GetTickCount() value; checks before it are refused
};
extern TAccessPassword AccessPassword;

// The prompt's OK: the entry, already lower-cased, waits for the next AccessPasswordAccepted.
void SetAccessPasswordEntry(const std::string& entry);
// Whether the password of that level has been accepted in this run; checks a waiting entry first.
bool AccessPasswordAccepted(TAccessLevel level);
// The delay after the given number of consecutive failures: 1 s doubled per further failure, at most 30 s.
int64_t AccessPasswordRetryDelay(int failures);

// Overwrites the text's bytes before emptying it, so the clear text does not linger in freed memory.
void WipeSecret(std::string& text);

void ResetAccessPasswordForTests();
