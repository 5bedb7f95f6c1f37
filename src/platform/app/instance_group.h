// A named group of running instances of the program, per user: each process holds one numbered slot
// (a lock file in the user's runtime folder) for as long as it runs, so the slots of processes that
// ended, even by a crash, are free again. The first process of a group fixes the group's maximum for
// the processes that join while it is not empty.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QLockFile;

namespace pf {

class TInstanceGroup
{
public:
    // folder: where the group's files live; empty takes the user's runtime folder (else the temporary
    // folder) + "/" + name + "-" + the user id.
    explicit TInstanceGroup(const QString& name, const QString& folder = {});
    ~TInstanceGroup();
    TInstanceGroup(const TInstanceGroup&) = delete;
    TInstanceGroup& operator=(const TInstanceGroup&) = delete;

    // Takes the lowest free slot. False when the group already holds its maximum (this process then holds
    // no slot) or its folder cannot be used.
    bool Join(int maxInstances);
    // 0-based slot of this process; -1 while it holds none.
    int Index() const { return index_; }
    // The maximum the group runs with (the first process's).
    int Max() const { return max_; }
    // The processes holding a slot now, this one included.
    int Count() const;
    // The slots held now, lowest first.
    std::vector<int> HeldSlots() const;
    QString Folder() const { return folder_; }

private:
    QString SlotName(int slot) const;
    bool SlotHeld(int slot) const;

    QString folder_;
    int index_ = -1;
    int max_ = 0;
    std::unique_ptr<QLockFile> slot_;
};

}  // namespace pf
